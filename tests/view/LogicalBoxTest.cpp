/*
 * Checks the cutting of line segments to a sheet's box widened by a margin, and the conversion of
 * coordinates to 32-bit integers. Each row of the table gives a segment and its expected cut; one
 * parameterized test body runs them on an 800 by 600 sheet whose y runs down to -600. A separate
 * test takes a sheet so large that the limit, not the margin, ends the box.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CaseName.h"
#include "view/LogicalBox.h"

namespace {

struct ClipCase {
    std::string name;
    double x0, y0, x1, y1;
    bool visible;
    // Left at zero, and not compared, when visible is false.
    double cx0, cy0, cx1, cy1;  // the cut segment when visible
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class LogicalBoxTest : public ::testing::TestWithParam<ClipCase> {};

constexpr double M = CLogicalBox::MARGIN;

TEST_P(LogicalBoxTest, ClipsSegments) {
    const ClipCase& c = GetParam();
    const CLogicalBox box(CRect{0, 0, 800, -600});
    // ClipSegment cuts its arguments in place, so it gets copies of the row's ends.
    double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    ASSERT_EQ(box.ClipSegment(x0, y0, x1, y1), c.visible);
    if (c.visible) {
        EXPECT_NEAR(x0, c.cx0, 1e-6);
        EXPECT_NEAR(y0, c.cy0, 1e-6);
        EXPECT_NEAR(x1, c.cx1, 1e-6);
        EXPECT_NEAR(y1, c.cy1, 1e-6);
        // The tolerance above would accept an end just outside the box; rounding must not put it
        // there.
        EXPECT_TRUE(box.Contains(x0, y0));
        EXPECT_TRUE(box.Contains(x1, y1));
    }
}

// In FarEndKeepsTheSlope the slope is 2: y rises M + 300 to reach M, so x advances half of that
// from 400.
INSTANTIATE_TEST_SUITE_P(
    Segments, LogicalBoxTest,
    ::testing::Values(ClipCase{"Inside", 10, -10, 500, -400, true, 10, -10, 500, -400},
                      ClipCase{"HorizontalThroughFarEnds", -1e300, -300, 1e300, -300, true, -M, -300, 800 + M,
                               -300},
                      ClipCase{"InfiniteEnd", 400, -300, 400, HUGE_VAL, true, 400, -300, 400, M},
                      ClipCase{"NegativeInfiniteEnd", 400, -300, -HUGE_VAL, -300, true, 400, -300, -M, -300},
                      ClipCase{"WhollyLeft", -1e12, 0, -1e11, -600, false, 0, 0, 0, 0},
                      ClipCase{"PassesAboveTheBox", -1e12, 1e9, 1e12, 1e9 + 1, false, 0, 0, 0, 0},
                      ClipCase{"CrossesACorner", -1e7, 0, 0, 1e7, false, 0, 0, 0, 0},
                      ClipCase{"NotANumber", std::nan(""), 0, 10, 10, false, 0, 0, 0, 0},
                      ClipCase{"FarEndKeepsTheSlope", 400, -300, 400 + 1e15, -300 + 2e15, true, 400, -300,
                               400 + (M + 300) / 2, M}),
    CCaseName{});

TEST(LogicalBox, StaysWithinTheLimitForAHugeSheet) {
    const CLogicalBox box(CRect{0, 0, 2000000000, -2000000000});
    double x0 = -1e20, y0 = 0, x1 = 1e20, y1 = 0;
    ASSERT_TRUE(box.ClipSegment(x0, y0, x1, y1));
    // Exact, unlike the table's comparisons: a cut end lies on the edge itself.
    EXPECT_EQ(x0, -M);
    EXPECT_EQ(x1, CLogicalBox::LIMIT);
    EXPECT_EQ(CLogicalBox::ToLogical(1e300), static_cast<std::int32_t>(CLogicalBox::LIMIT));
    // Truncation would give -2.
    EXPECT_EQ(CLogicalBox::ToLogical(-2.5), -3);
}

}  // namespace
