/*
 * Tests the drag geometry. CheckArea clamps a drag's two corners to the picture and derives a scan
 * area from them. AreaToMillimetres turns an area into four texts, and RoundHalfEven rounds a
 * double to a 16-bit value. The cases are tables run in loops, with SCOPED_TRACE naming the
 * failing row. RoundingModeScope switches the floating-point rounding mode, so the tests show that
 * the results do not follow it.
 */
#include "AreaGeometry.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Sets a floating-point rounding mode for one scope and restores the one before.
class RoundingModeScope {
public:
    explicit RoundingModeScope(int mode) : previous_(std::fegetround()) { std::fesetround(mode); }
    ~RoundingModeScope() { std::fesetround(previous_); }
    RoundingModeScope(const RoundingModeScope&) = delete;
    RoundingModeScope& operator=(const RoundingModeScope&) = delete;

private:
    int previous_;
};

struct ExpectedTexts {
    std::string left, top, width, height;
};

struct DragCase {
    const char* name;
    TPoint start, end;
    std::int32_t width, height;
    // The area held before the drag; some cases expect parts of it, or all of it, to survive.
    TScanArea previous;
    TPoint clampedStart, clampedEnd;
    TScanArea area;
    ExpectedTexts texts;
};

void ExpectArea(const TScanArea& actual, const TScanArea& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

void ExpectPoint(const TPoint& actual, const TPoint& expected)
{
    EXPECT_EQ(actual.X, expected.X);
    EXPECT_EQ(actual.Y, expected.Y);
}

void ExpectTexts(const TAreaTexts& actual, const ExpectedTexts& expected)
{
    EXPECT_EQ(actual.left.str(), expected.left);
    EXPECT_EQ(actual.top.str(), expected.top);
    EXPECT_EQ(actual.width.str(), expected.width);
    EXPECT_EQ(actual.height.str(), expected.height);
}

// Worked example in a 430x592 picture: the texts 50, 46, 100 and 150 are 100/2, 592/2-500/2,
// 300/2-100/2 and 500/2-200/2. With odd pixels each edge rounds by itself. The left edge
// 101/2=50.5 rounds to 50 and the right edge 303/2=151.5 to 152, so the width is 102, not 101. The
// top edge 501/2=250.5 rounds to 250, giving a top text of 296-250=46.
const std::vector<DragCase> kDragCases = {
    {"worked example", {100, 500}, {300, 200}, 430, 592, {},
     {100, 500}, {300, 200}, {100, 500, 300, 200}, {"50", "46", "100", "150"}},
    {"odd pixels round half to even, each edge on its own", {101, 501}, {303, 199}, 430, 592, {},
     {101, 501}, {303, 199}, {101, 501, 303, 199}, {"50", "46", "102", "150"}},
    {"dragged out of the picture", {420, 10}, {-30, 700}, 430, 592, {},
     {420, 10}, {0, 592}, {0, 592, 420, 10}, {"0", "0", "210", "291"}},
    {"start in the control's top row, end above the picture", {100, 593}, {200, 600}, 430, 592, {},
     {100, 592}, {200, 592}, {100, 592, 200, 592}, {"50", "0", "50", "0"}},
    {"vertical drag keeps the previous left and right", {200, 100}, {200, 400}, 430, 592, {40, 300, 80, 100},
     {200, 100}, {200, 400}, {40, 400, 80, 100}, {"20", "96", "20", "150"}},
    {"horizontal drag keeps the previous top and bottom", {300, 250}, {100, 250}, 430, 592, {40, 400, 80, 100},
     {300, 250}, {100, 250}, {100, 400, 300, 100}, {"50", "96", "100", "150"}},
    {"equal corners after a double click", {250, 250}, {250, 250}, 430, 592, {},
     {250, 250}, {250, 250}, {0, 0, 0, 0}, {"0", "296", "0", "0"}},
    {"equal corners keep the previous area", {250, 250}, {250, 250}, 430, 592, {100, 500, 300, 200},
     {250, 250}, {250, 250}, {100, 500, 300, 200}, {"50", "46", "100", "150"}},
    {"the whole bed, bounds inclusive", {0, 0}, {430, 592}, 430, 592, {},
     {0, 0}, {430, 592}, {0, 592, 430, 0}, {"0", "0", "215", "296"}},
    {"both corners beyond the far bounds, start smaller", {440, 600}, {500, 700}, 430, 592, {},
     {430, 592}, {430, 592}, {430, 592, 430, 592}, {"215", "0", "0", "0"}},
    {"both corners below 0, start smaller", {-50, -40}, {-10, -5}, 430, 592, {},
     {0, 0}, {0, 0}, {0, 0, 0, 0}, {"0", "296", "0", "0"}},
    // A picture smaller than the control: the press lands beyond its far edges.
    {"both corners beyond the far bounds, start larger", {400, 500}, {350, 450}, 300, 400, {},
     {300, 400}, {300, 400}, {300, 400, 300, 400}, {"150", "0", "0", "0"}},
    {"start beyond the far bounds, end inside", {400, 500}, {100, 150}, 300, 400, {},
     {300, 400}, {100, 150}, {100, 400, 300, 150}, {"50", "0", "100", "125"}},
    {"both corners below 0, start larger", {-10, -5}, {-50, -40}, 430, 592, {},
     {0, 0}, {0, 0}, {0, 0, 0, 0}, {"0", "296", "0", "0"}},
    {"five-digit millimetres keep their first 4 characters", {0, 0}, {30000, 40000}, 40000, 40000, {},
     {0, 0}, {30000, 40000}, {0, 40000, 30000, 0}, {"0", "0", "1500", "2000"}},
    {"an edge beyond 16 bits wraps before the text is made", {0, 0}, {70000, 592}, 80000, 592, {},
     {0, 0}, {70000, 592}, {0, 592, 70000, 0}, {"0", "0", "-305", "296"}},
    {"negative texts: 4 characters stay, longer ones are cut", {7, 7}, {7, 7}, 430, 592, {2468, 838, 0, 592},
     {7, 7}, {7, 7}, {2468, 838, 0, 592}, {"1234", "-123", "-123", "123"}},
};

TEST(AreaGeometryTest, DragGivesClampedCornersAreaAndTexts)
{
    for (const DragCase& c : kDragCases) {
        SCOPED_TRACE(c.name);
        TPoint start = c.start;
        TPoint end = c.end;
        TScanArea area = c.previous;

        // Copies are passed, because CheckArea rewrites the corners and the area in place.
        CheckArea(start, end, c.width, c.height, area);
        ExpectPoint(start, c.clampedStart);
        ExpectPoint(end, c.clampedEnd);
        ExpectArea(area, c.area);
        // Texts come from 16-bit values cut to 4 characters. An edge of 70000 gives 35000, which
        // wraps to -30536 and shows as "-305". In the negative-text case the width 0-1234 shows as
        // "-123".
        ExpectTexts(AreaToMillimetres(area, c.height), c.texts);

        // Removing a rubber band redraws it after a second check of the same corners.
        SCOPED_TRACE("second call with the corners written back");
        // A second check of already clamped corners must change nothing, or a redrawn rubber band
        // would move.
        CheckArea(start, end, c.width, c.height, area);
        ExpectPoint(start, c.clampedStart);
        ExpectPoint(end, c.clampedEnd);
        ExpectArea(area, c.area);
    }
}

TEST(AreaGeometryTest, TextsDoNotDependOnTheProcessRoundingMode)
{
    // Every edge of this area falls on a half after division by 2, so a result that followed the
    // upward or downward mode would differ.
    const TScanArea oddPixels{101, 501, 303, 199};
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(mode);
        RoundingModeScope scope(mode);
        ExpectTexts(AreaToMillimetres(oddPixels, 592), {"50", "46", "102", "150"});
    }
}

struct RoundingCase {
    double value;
    std::int16_t expected;
};

// Rounding goes to the nearest value with ties to even, and the result wraps to 16 bits. For
// example, 40000.5 rounds to 40000, which wraps to -25536; 32768 wraps to -32768, and -32769 to
// 32767.
const std::vector<RoundingCase> kRoundingCases = {
    {50.5, 50}, {151.5, 152}, {45.5, 46}, {196.5, 196}, {-0.5, 0}, {-1.5, -2}, {2.4, 2},
    {2.6, 3}, {-2.6, -3}, {0.49999999999999994, 0}, {32767.0, 32767}, {32768.0, -32768},
    {40000.5, -25536}, {-32768.5, -32768}, {-32769.0, 32767},
};

TEST(AreaGeometryTest, RoundHalfEvenInEveryRoundingMode)
{
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(mode);
        RoundingModeScope scope(mode);
        for (const RoundingCase& c : kRoundingCases) {
            SCOPED_TRACE(c.value);
            EXPECT_EQ(RoundHalfEven(c.value), c.expected);
        }
        // RoundHalfEven must leave the process's rounding mode as it found it.
        EXPECT_EQ(std::fegetround(), mode);
    }
}

}
