#include "DesktopSession.h"
#include "system/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString kMainTitle = QStringLiteral("Quorix V1.0");
const int kScreenWidth = 1280;
const int kScreenHeight = 1024;
const int kDesignWidth = 482;
const int kDesignHeight = 787;

struct Position {
    std::int32_t left = 0;
    std::int32_t bottom = 0;
};

// The window's frame as the window manager draws it, in screen pixels, y down.
struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
};

std::string Describe(const std::optional<Frame>& frame)
{
    if (!frame)
        return "no frame";
    return std::to_string(frame->width) + " x " + std::to_string(frame->height) + " at " + std::to_string(frame->x) +
           ", " + std::to_string(frame->y);
}

// A place along one axis: the first or the last pixel that the frame can
// start at on the screen, or that one moved inwards by some pixels.
enum class Anchor { kNear, kFar };
struct Place {
    Anchor anchor;
    int inwards;

    int On(int screenSize, int frameSize) const
    {
        return anchor == Anchor::kNear ? inwards : screenSize - frameSize - inwards;
    }
};

// The user leaves the window's frame at one place; the next starts show it
// at another, the same where the frame was left flush against an edge or
// well inside the screen.
struct MoveCase {
    const char* what;
    Place leftX, leftY;
    Place backX, backY;
};

int NumberAfter(const QString& text, const QString& label)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)")).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -99999;
}

class WindowPositionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(desktop_.Ready()) << "Xvfb with openbox did not start"; }

    void TearDown() override
    {
        if (run_.state() != QProcess::NotRunning) {
            run_.kill();
            run_.waitForFinished(5000);
        }
    }

    // The inside's place from the X server and the frame's widths from the
    // window manager; none while the window is not framed yet.
    std::optional<Frame> FrameOf(const QString& window) const
    {
        const DesktopSession::ToolResult info = desktop_.Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        const std::optional<QList<int>> widths = desktop_.FrameExtents(window);
        if (info.exitCode != 0 || !widths)
            return std::nullopt;
        const int left = widths->at(0), right = widths->at(1);
        const int top = widths->at(2), bottom = widths->at(3);
        return Frame{NumberAfter(info.output, QStringLiteral("Absolute upper-left X")) - left,
                     NumberAfter(info.output, QStringLiteral("Absolute upper-left Y")) - top,
                     NumberAfter(info.output, QStringLiteral("Width")) + left + right,
                     NumberAfter(info.output, QStringLiteral("Height")) + top + bottom};
    }

    // Polls the frame until it satisfies the condition; the last frame seen.
    std::optional<Frame> WaitForFrame(const QString& window, const std::function<bool(const Frame&)>& settled,
                                      int timeoutMs = 10000) const
    {
        std::optional<Frame> frame;
        (void)DesktopSession::PollUntil(
            [&] {
                frame = FrameOf(window);
                return frame && settled(*frame);
            },
            timeoutMs);
        return frame;
    }

    std::optional<Frame> WaitForFrameAt(const QString& window, int x, int y) const
    {
        return WaitForFrame(window, [x, y](const Frame& frame) { return frame.x == x && frame.y == y; });
    }

    // Starts the program in the folder; the window's id once it is shown.
    QString Start(const QString& startDir)
    {
        if (!desktop_.StartQuorix(run_, startDir))
            return {};
        return desktop_.WaitForWindow(kMainTitle);
    }

    // Closes the window as its close button does; the position the close
    // stored, or none when the program did not end normally.
    std::optional<Position> CloseAndReadPosition(const QString& startDir)
    {
        const bool closed = desktop_.CloseGracefully(kMainTitle) && run_.waitForFinished(20000);
        if (!closed) {
            run_.kill();
            run_.waitForFinished(5000);
            ADD_FAILURE() << "the window did not close; output: " << run_.readAll().toStdString();
            return std::nullopt;
        }
        EXPECT_EQ(run_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run_.exitCode(), 0);
        const TIniFile stored(QDir(startDir).filePath(QStringLiteral("Quorix.ini")).toStdString());
        return Position{stored.ReadInteger("Window", "Left", -99999), stored.ReadInteger("Window", "Bottom", -99999)};
    }

    // The user moves the window's frame to the place, as wmctrl asks the
    // window manager to: the window keeps its own gravity, north-west.
    bool MoveFrameTo(const QString& window, int x, int y) const
    {
        const DesktopSession::ToolResult moved =
            desktop_.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), window,
                                                      QStringLiteral("-e"), QStringLiteral("0,%1,%2,-1,-1").arg(x).arg(y)});
        return moved.exitCode == 0;
    }

    // Moves the window of a first run to the place, then starts it three
    // times more: it comes back at the case's place, at most the difference
    // between the two frame sizes away, and from then on it moves no more and
    // stores the same numbers.
    void CheckMovedWindow(const MoveCase& c)
    {
        SCOPED_TRACE(c.what);
        QTemporaryDir startDir;
        QString window = Start(startDir.path());
        ASSERT_FALSE(window.isEmpty()) << "no window; output: " << run_.readAll().toStdString();
        const std::optional<Frame> framed = WaitForFrame(window, [](const Frame&) { return true; });
        ASSERT_TRUE(framed.has_value());
        const int designTop = kScreenHeight - 31 - kDesignHeight;
        const std::optional<Frame> placed = WaitForFrameAt(window, 414, designTop);
        ASSERT_TRUE(placed && placed->x == 414 && placed->y == designTop) << "first shown " << Describe(placed);
        const int x = c.leftX.On(kScreenWidth, framed->width);
        const int y = c.leftY.On(kScreenHeight, framed->height);
        ASSERT_TRUE(MoveFrameTo(window, x, y));
        const std::optional<Frame> moved = WaitForFrameAt(window, x, y);
        ASSERT_TRUE(moved && moved->x == x && moved->y == y) << "the window manager left it " << Describe(moved);
        const std::optional<Position> storedAfterMove = CloseAndReadPosition(startDir.path());
        ASSERT_TRUE(storedAfterMove.has_value());

        const int backX = c.backX.On(kScreenWidth, framed->width);
        const int backY = c.backY.On(kScreenHeight, framed->height);
        EXPECT_LE(std::abs(backX - x), std::abs(kDesignWidth - framed->width));
        EXPECT_LE(std::abs(backY - y), std::abs(kDesignHeight - framed->height));
        for (int run = 2; run <= 4; ++run) {
            SCOPED_TRACE("run " + std::to_string(run) + ", left at " + std::to_string(x) + ", " + std::to_string(y));
            window = Start(startDir.path());
            ASSERT_FALSE(window.isEmpty()) << "no window; output: " << run_.readAll().toStdString();
            const std::optional<Frame> frame = WaitForFrameAt(window, backX, backY);
            EXPECT_TRUE(frame && frame->x == backX && frame->y == backY)
                << "expected at " << backX << ", " << backY << ", found " << Describe(frame);
            const std::optional<Position> stored = CloseAndReadPosition(startDir.path());
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->left, storedAfterMove->left);
            EXPECT_EQ(stored->bottom, storedAfterMove->bottom);
        }
    }

    DesktopSession desktop_;
    QProcess run_;
};

// Started and closed without being moved, the window stays where it first
// appeared, and the stored Left and Bottom stay the design's or the stored
// ones, although the window manager frames it in its own size, not 482 x 787.
TEST_F(WindowPositionTest, UnmovedWindowKeepsItsPositionRunAfterRun)
{
    struct Case {
        const char* what;
        std::optional<Position> stored;
        Position expected;
        Place x, y;
    };
    const std::vector<Case> cases = {
        {"no settings file: the design's position", std::nullopt, {414, 31}, {Anchor::kNear, 414}, {Anchor::kNear, 206}},
        {"a stored position", Position{100, 200}, {100, 200}, {Anchor::kNear, 100}, {Anchor::kNear, 37}},
        {"the bottom-left corner", Position{0, 0}, {0, 0}, {Anchor::kNear, 0}, {Anchor::kFar, 0}},
        {"reaching the top and right edges exactly", Position{798, 237}, {798, 237}, {Anchor::kFar, 0},
         {Anchor::kNear, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir startDir;
        if (c.stored) {
            QFile ini(startDir.filePath(QStringLiteral("Quorix.ini")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(QStringLiteral("[Window]\nBottom=%1\nLeft=%2\n").arg(c.stored->bottom).arg(c.stored->left).toUtf8());
        }
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const QString window = Start(startDir.path());
            ASSERT_FALSE(window.isEmpty()) << "no window; output: " << run_.readAll().toStdString();
            const std::optional<Frame> framed = WaitForFrame(window, [](const Frame&) { return true; });
            ASSERT_TRUE(framed.has_value());
            const int x = c.x.On(kScreenWidth, framed->width);
            const int y = c.y.On(kScreenHeight, framed->height);
            const std::optional<Frame> frame = WaitForFrameAt(window, x, y);
            EXPECT_TRUE(frame && frame->x == x && frame->y == y)
                << "expected at " << x << ", " << y << ", found " << Describe(frame);
            const std::optional<Position> stored = CloseAndReadPosition(startDir.path());
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->left, c.expected.left);
            EXPECT_EQ(stored->bottom, c.expected.bottom);
        }
    }
}


// Flush against an edge or in a corner, or well inside the screen, the
// window comes back exactly where the user left it.
TEST_F(WindowPositionTest, WindowLeftAgainstEdgesComesBackExactly)
{
    const Place nearEdge{Anchor::kNear, 0};
    const Place farEdge{Anchor::kFar, 0};
    const Place inside{Anchor::kNear, 120};
    const std::vector<MoveCase> cases = {
        {"the top-left corner", nearEdge, nearEdge, nearEdge, nearEdge},
        {"the top-right corner", farEdge, nearEdge, farEdge, nearEdge},
        {"the bottom-left corner", nearEdge, farEdge, nearEdge, farEdge},
        {"the bottom-right corner", farEdge, farEdge, farEdge, farEdge},
        {"against the left edge", nearEdge, inside, nearEdge, inside},
        {"against the top edge", inside, nearEdge, inside, nearEdge},
        {"against the right edge", farEdge, inside, farEdge, inside},
        {"against the bottom edge", inside, farEdge, inside, farEdge},
    };
    for (const MoveCase& c : cases)
        CheckMovedWindow(c);
}

// The window manager's frame is 6 pixels narrower and 11 lower than the
// design's. A frame left less than that from the right or the bottom edge
// comes back flush against the edge, and stays there.
TEST_F(WindowPositionTest, WindowLeftNearEdgesComesBackWithoutDrift)
{
    const Place farEdge{Anchor::kFar, 0};
    const Place inside{Anchor::kNear, 120};
    const std::vector<MoveCase> cases = {
        {"in the middle", {Anchor::kNear, 250}, inside, {Anchor::kNear, 250}, inside},
        {"near the bottom-right corner", {Anchor::kFar, 3}, {Anchor::kFar, 5}, farEdge, farEdge},
        {"one pixel from the right edge", {Anchor::kFar, 1}, inside, farEdge, inside},
        {"one pixel from the bottom edge", inside, {Anchor::kFar, 1}, inside, farEdge},
    };
    for (const MoveCase& c : cases)
        CheckMovedWindow(c);
}

}
