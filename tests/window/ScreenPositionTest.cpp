/*
 * Checks where the main form opens: at the design place, at a position stored in the settings
 * file, or centred when the stored place does not fit the screen. It also checks that closing
 * writes that same place back. A table of cases is chosen by the current screen size. Each case
 * writes a settings file, starts a fresh window and checks Left and Bottom before and after
 * showing. It then compares the shown frame with the screen and reads back the file that the close
 * wrote.
 */
#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "TForm1.h"
#include "controls/ComponentWidgets.h"
#include "system/Screen.h"
#include "system/TIniFile.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// These limits are stored as coordinates to check the ends of the 32-bit range.
const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A window at the last place on the screen's width, or at Bottom 0, is shown
// with the frame that the platform draws flush against that edge.
enum Flush : unsigned { kNoEdge = 0, kRightEdge = 1, kBottomEdge = 2 };

// A false settingsFile means the start has no settings file at all. An empty stored value means
// that key is left out. left and bottom are the expected results, and flush picks which frame
// edges are compared with the screen edge instead.
struct PositionCase {
    const char* what;
    bool settingsFile;
    std::optional<std::int32_t> storedLeft;
    std::optional<std::int32_t> storedBottom;
    std::int32_t left;
    std::int32_t bottom;
    unsigned flush = kNoEdge;
};

// The cases hold only for a screen of exactly this width and height.
struct ScreenCases {
    std::int32_t width;
    std::int32_t height;
    std::vector<PositionCase> cases;
};

// The window is 482 x 787 with its frame; the design places it at Left 414, Bottom 31.
const std::vector<ScreenCases>& AllScreens()
{
    // On 1280 x 1024, Left fits from 0 to 798 (1280 - 482) and Bottom from 0 to 237 (1024 - 787).
    // Anything outside is centred: (1280 - 482) / 2 = 399 and (1024 - 787) / 2 = 118. On the
    // smaller screens the window is taller than the screen, so every case ends centred with a
    // negative Bottom, e.g. (768 - 787) / 2 = -9.5, expected as -9.
    static const std::vector<ScreenCases> screens = {
        {1280, 1024, {
            {"no settings file: where the design puts it", false, {}, {}, 414, 31},
            {"a file without a position", true, {}, {}, 414, 31},
            {"a stored position on the screen", true, 100, 200, 100, 200},
            {"reaching the top edge exactly", true, 414, 237, 414, 237},
            {"one pixel above the top edge", true, 414, 238, 399, 118},
            {"reaching the right edge exactly", true, 798, 31, 798, 31, kRightEdge},
            {"one pixel past the right edge", true, 799, 31, 399, 118},
            {"in the bottom-left corner", true, 0, 0, 0, 0, kBottomEdge},
            {"in the bottom-right corner", true, 798, 0, 798, 0, kRightEdge | kBottomEdge},
            {"Left -1 moves both coordinates", true, -1, 31, 399, 118},
            {"Bottom -1", true, 414, -1, 399, 118},
            {"Bottom 70000", true, 414, 70000, 399, 118},
            {"Left at the end of the 32-bit range", true, kMax, 31, 399, 118},
            {"Bottom at the end of the 32-bit range", true, 414, kMax, 399, 118},
            {"Left at the start of the 32-bit range", true, kMin, 31, 399, 118},
            {"Bottom at the start of the 32-bit range", true, 414, kMin, 399, 118},
            {"both at the start of the 32-bit range", true, kMin, kMin, 399, 118},
            {"both at the end of the 32-bit range", true, kMax, kMax, 399, 118},
        }},
        {1024, 768, {
            {"no settings file: taller than the screen, centred", false, {}, {}, 271, -9},
            {"the position the last close stored is centred again", true, 271, -9, 271, -9},
            {"a stored position on the screen's width", true, 100, 0, 271, -9},
            {"Bottom at the start of the 32-bit range", true, 100, kMin, 271, -9},
        }},
        {800, 600, {
            {"no settings file: centred", false, {}, {}, 159, -93},
            {"a stored position", true, 0, 0, 159, -93},
            {"Left and Bottom at the ends of the 32-bit range", true, kMax, kMin, 159, -93},
        }},
    };
    return screens;
}

// Yields null for a screen size not in the table.
const ScreenCases* CasesForThisScreen()
{
    for (const ScreenCases& screen : AllScreens()) {
        if (screen.width == ScreenWidth() && screen.height == ScreenHeight())
            return &screen;
    }
    return nullptr;
}

// Maps file name to contents. An empty map starts the window without a settings file.
std::map<std::string, std::string> StartFiles(const PositionCase& c)
{
    if (!c.settingsFile)
        return {};
    std::string ini = "[Quorix]\nscanRes=300\n[Window]\n";
    if (c.storedBottom)
        ini += "Bottom=" + std::to_string(*c.storedBottom) + "\n";
    if (c.storedLeft)
        ini += "Left=" + std::to_string(*c.storedLeft) + "\n";
    return {{"Quorix.ini", ini}};
}

// Runs on the screen that the offscreen platform was configured with; the
// build runs it once for each size in the table.
TEST(ScreenPositionTest, WindowStaysWhereStoredOrIsCentred)
{
    const ScreenCases* screen = CasesForThisScreen();
    ASSERT_NE(screen, nullptr) << "no cases for a screen of " << ScreenWidth() << " x " << ScreenHeight();

    for (const PositionCase& c : screen->cases) {
        SCOPED_TRACE(c.what);
        // A new window per case, so one case's close cannot affect the next.
        QuorixWindow window(StartFiles(c));
        TForm1* form = window.Form();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Width(), 482);
        EXPECT_EQ(form->Height(), 787);
        EXPECT_EQ(form->Left(), c.left);
        EXPECT_EQ(form->Bottom(), c.bottom);

        window.Show();
        // Bottom counts up from the screen's bottom, so the frame's top is height - bottom - 787,
        // e.g. 1024 - 31 - 787 = 206.
        const QRect frame = WidgetOf(*form)->frameGeometry();
        if (c.flush & kRightEdge)
            EXPECT_EQ(frame.x() + frame.width(), screen->width);
        else
            EXPECT_EQ(frame.left(), c.left);
        if (c.flush & kBottomEdge)
            EXPECT_EQ(frame.y() + frame.height(), screen->height);
        else
            EXPECT_EQ(frame.top(), screen->height - c.bottom - 787);
        // Showing the window must not change the coordinates the form reports.
        EXPECT_EQ(form->Left(), c.left);
        EXPECT_EQ(form->Bottom(), c.bottom);

        // What the close stores is where the next start puts the window.
        ASSERT_TRUE(window.Close());
        const TIniFile stored(window.StartPath(QStringLiteral("Quorix.ini")).toStdString());
        // The default -12345 never matches an expected value, so a missing key fails.
        EXPECT_EQ(stored.ReadInteger("Window", "Left", -12345), c.left);
        EXPECT_EQ(stored.ReadInteger("Window", "Bottom", -12345), c.bottom);
    }
}

}
