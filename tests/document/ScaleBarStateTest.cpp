/*
 * Checks how a zoom is split into a power-of-two factor and a whole slider position whose product
 * comes back near the zoom, and how the slider behaves at its ends. ScaleBarStateForZoom is run on
 * a table of known zooms and then on extreme ones, where only the ranges are asserted.
 * IsUsableZoom sets the domain for both: zooms it accepts must give a finite, positive factor.
 * ScaleBarStep then takes a position and a factor, and its result must multiply back to a usable
 * zoom.
 */
#include "CaseName.h"
#include "document/ScaleBarState.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct CZoomCase {
    const char* name;
    double zoom;
    // The factor with three decimals, rounded: 0.03125 shows as "0.031" and 0.015625 as "0.016".
    const char* label;
    std::int32_t position;
};

// GoogleTest finds this overload through the argument's namespace; without it a failing row would
// be printed as raw bytes.
void PrintTo(const CZoomCase& row, std::ostream* out) {
    *out << row.name;
}

class StoredZoomTest : public ::testing::TestWithParam<CZoomCase> {};

TEST_P(StoredZoomTest, GivesTheFactorLabelAndPosition) {
    const CZoomCase& c = GetParam();
    const CScaleBarState state = ScaleBarStateForZoom(c.zoom);
    EXPECT_EQ(state.m_strLabel, c.label);
    EXPECT_EQ(state.m_nPosition, c.position);
    // The factor is a power of two and the position is the zoom over it, truncated.
    int exponent = 0;
    // frexp returns a mantissa from 0.5 up to but not including 1, and exactly 0.5 only for a
    // power of two: 8 is 0.5 * 2^4.
    EXPECT_EQ(std::frexp(state.m_dFactor, &exponent), 0.5);
    EXPECT_EQ(state.m_nPosition, static_cast<std::int32_t>(c.zoom / state.m_dFactor));
}

// Z399 and Z400 sit on both sides of a factor change: 399 / 4 = 99.75 gives 99, while 400 takes
// the factor 8 and returns to 50. Z1000 shows the truncation, as 1000 / 16 = 62.5 gives 62.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredZoomTest,
    ::testing::Values(CZoomCase{"Z100", 100, "2.000", 50}, CZoomCase{"Z150", 150, "2.000", 75},
                      CZoomCase{"Z200", 200, "4.000", 50}, CZoomCase{"Z399", 399, "4.000", 99},
                      CZoomCase{"Z400", 400, "8.000", 50}, CZoomCase{"Z1000", 1000, "16.000", 62},
                      CZoomCase{"Z50", 50, "1.000", 50}, CZoomCase{"Z30", 30, "1.000", 30},
                      CZoomCase{"Z20", 20, "0.500", 40}, CZoomCase{"Z1", 1, "0.031", 32},
                      CZoomCase{"Z0_5", 0.5, "0.016", 32}),
    CCaseName{});

TEST(ScaleBarStateTest, ANewDocumentHasFactorTwoAtFifty) {
    const CScaleBarState state = NewScaleBarState();
    EXPECT_EQ(state.m_dFactor, 2.0);
    EXPECT_EQ(state.m_nPosition, 50);
    EXPECT_EQ(state.m_strLabel, "2.000");
    EXPECT_EQ(state, ScaleBarStateForZoom(100.0));
}

TEST(ScaleBarStateTest, EveryUsableZoomLandsInTheMiddleOfTheSlider) {
    // Both ends of the normal range, and values close to 1 and to 100 on either side.
    const double zooms[] = {std::numeric_limits<double>::min(),
                            1e-300,
                            1e-10,
                            0.99999,
                            1.0,
                            99.999,
                            100.0,
                            100.00001,
                            1e10,
                            1e300,
                            std::numeric_limits<double>::max()};
    for (const double zoom : zooms) {
        SCOPED_TRACE(zoom);
        ASSERT_TRUE(IsUsableZoom(zoom));
        const CScaleBarState state = ScaleBarStateForZoom(zoom);
        // The smallest normal zoom needs a factor below the normal range: it is a power of two, so
        // its position can only be 32 or 64, and the factor is that much smaller. It must not
        // underflow to zero.
        EXPECT_GT(state.m_dFactor, 0.0);
        EXPECT_TRUE(std::isfinite(state.m_dFactor));
        EXPECT_GE(state.m_nPosition, 25);
        EXPECT_LE(state.m_nPosition, 99);
        EXPECT_EQ(state.m_nPosition, static_cast<std::int32_t>(zoom / state.m_dFactor));
    }
}

TEST(ScaleBarStateTest, OnlyPositiveNormalZoomsAreUsable) {
    // The smallest denormal is positive and still refused, and NaN must be refused although every
    // ordered comparison with it is false.
    const double unusable[] = {0.0,
                               -0.0,
                               -1.0,
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (const double zoom : unusable) {
        SCOPED_TRACE(zoom);
        EXPECT_FALSE(IsUsableZoom(zoom));
    }
}

// The slider's end rules, without any window.
struct CStepCase {
    const char* pszName;
    int nPosition;
    double dFactor;
    // The expected position, factor and factor-changed flag, in that order.
    CScaleBarStep step;
};

void PrintTo(const CStepCase& row, std::ostream* os) {
    *os << row.pszName;
}

// At the ends the factor changes while the zoom stays: 1 * 2 = 4 * 0.5 and 100 * 2 = 50 * 4. A
// quarter of DBL_MIN * 2 would no longer be a normal number, so that row keeps its factor and
// position.
const CStepCase STEP_CASES[] = {
    {"Within", 37, 2.0, {37, 2.0, false}},
    {"LeftEnd", 1, 2.0, {4, 0.5, true}},
    {"RightEnd", 100, 2.0, {50, 4.0, true}},
    {"LeftEndAtTheSmallestFactor", 1, DBL_MIN * 2.0, {1, DBL_MIN * 2.0, false}},
    {"RightEndAtTheLargestFactor", 100, DBL_MAX / 150.0, {100, DBL_MAX / 150.0, false}},
    // A factor read from a file can make the right end overflow: the thumb stops where it fits.
    {"PositionBeyondTheLargestZoom", 100, DBL_MAX / 80.0, {80, DBL_MAX / 80.0, false}},
};

class ScaleBarSteps : public ::testing::TestWithParam<CStepCase> {};

TEST_P(ScaleBarSteps, TheEndRulesKeepTheZoomUsable) {
    const CStepCase& row = GetParam();
    const CScaleBarStep step = ScaleBarStep(row.nPosition, row.dFactor);
    EXPECT_EQ(step.m_nPosition, row.step.m_nPosition);
    EXPECT_DOUBLE_EQ(step.m_dFactor, row.step.m_dFactor);
    EXPECT_EQ(step.m_bFactorChanged, row.step.m_bFactorChanged);
    // This must hold even where the requested product overflows: 100 * (DBL_MAX / 80) is infinite,
    // so the thumb is held at 80.
    EXPECT_TRUE(IsUsableZoom(step.m_nPosition * step.m_dFactor));
}

INSTANTIATE_TEST_SUITE_P(Table, ScaleBarSteps, ::testing::ValuesIn(STEP_CASES),
                         [](const ::testing::TestParamInfo<CStepCase>& row) {
                             return std::string(row.param.pszName);
                         });

}  // namespace
