#include "DesktopSession.h"
#include "TIniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString kMainTitle = QStringLiteral("Quorix V1.0");

struct Position {
    std::int32_t left = 0;
    std::int32_t bottom = 0;
};

class WindowPositionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(desktop_.Ready()) << "Xvfb with openbox did not start"; }

    // One run in which the user leaves the window where it appeared; the
    // position stored at its end, or none when the run failed.
    std::optional<Position> RunWithoutMoving(const QString& startDir)
    {
        QProcess run;
        const bool shown = desktop_.StartQuorix(run, startDir) && !desktop_.WaitForWindow(kMainTitle).isEmpty();
        QThread::msleep(300);
        const bool closed = shown && desktop_.CloseGracefully(kMainTitle) && run.waitForFinished(20000);
        if (!closed) {
            run.kill();
            run.waitForFinished(5000);
            ADD_FAILURE() << "the run did not show its window and close; output: "
                          << run.readAll().toStdString();
            return std::nullopt;
        }
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0);
        const TIniFile stored(QDir(startDir).filePath(QStringLiteral("Quorix.ini")).toStdString());
        return Position{stored.ReadInteger("Window", "Left", -99999), stored.ReadInteger("Window", "Bottom", -99999)};
    }

    DesktopSession desktop_;
};

// The window manager frames the window in its own size, not the designed
// 482 x 787; the stored Left and Bottom must still be where the window started.
TEST_F(WindowPositionTest, UnmovedWindowKeepsItsPositionRunAfterRun)
{
    struct Case {
        const char* what;
        std::optional<Position> stored;
        Position expected;
    };
    const std::vector<Case> cases = {
        {"no settings file: the design's position", std::nullopt, {414, 31}},
        {"a stored position", Position{100, 200}, {100, 200}},
        {"the bottom-left corner", Position{0, 0}, {0, 0}},
        {"reaching the top and right edges exactly", Position{798, 237}, {798, 237}},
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
            const std::optional<Position> stored = RunWithoutMoving(startDir.path());
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->left, c.expected.left);
            EXPECT_EQ(stored->bottom, c.expected.bottom);
        }
    }
}

}
