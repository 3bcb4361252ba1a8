/*
 * Checks the integral and area computed for a graph, both as accurate values and as the coarse sum
 * over the sheet's steps, each together with its error estimate. The table compares them with
 * values known in closed form and asks that the estimates be neither too small nor, for the
 * accurate value, too large. Single tests cover a sum worked by hand, a gap in the function, a
 * kind of graph without an integral, and a quadrature that stops before it converges.
 */
#include "analysis/ExactIntegral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "CaseName.h"
#include "analysis/GaussKronrod.h"

namespace {

using std::numbers::pi;

// m_nKind also decides which field of the graph receives m_strText: the radius for a polar row,
// the plain expression otherwise. A parametric row would not fit, as it needs two texts.
struct CIntegralCase {
    const char* name;
    int m_nKind;
    const char* m_strText;
    double m_dStart;
    double m_dEnd;
    double m_dStep;
    double m_dIntegral;  // exactly, from start to end
    double m_dArea;
};

void PrintTo(const CIntegralCase& c, std::ostream* os) {
    *os << c.name;
}

class IntegralTable : public testing::TestWithParam<CIntegralCase> {};

TEST_P(IntegralTable, ExactValuesWithinTheirEstimates) {
    const CIntegralCase& c = GetParam();
    CGraph graph;
    graph.m_nKind = c.m_nKind;
    (c.m_nKind == GK_POLAR ? graph.m_strExprR : graph.m_strExpr) = c.m_strText;
    graph.m_dStart = c.m_dStart;
    graph.m_dEnd = c.m_dEnd;
    graph.m_dStep = c.m_dStep;
    const CIntegralReport report = CExactIntegral::Compute(graph);
    ASSERT_TRUE(report.m_bOk) << report.m_strMessage;
    // The integral and the area go through the same checks; the trace tells which of them failed.
    for (const auto& [figures, expected, what] : {std::tuple{report.m_integral, c.m_dIntegral, "integral"},
                                                  std::tuple{report.m_area, c.m_dArea, "area"}}) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(figures.m_bExact) << figures.m_strMessage;
        EXPECT_TRUE(figures.m_bConverged);
        EXPECT_NEAR(figures.m_dExact, expected, 1e-12 * std::fmax(1.0, std::fabs(expected)));
        // The true error must lie within the reported one. The small extra term allows for
        // rounding in the expected value and vanishes when that is 0.
        EXPECT_LE(std::fabs(figures.m_dExact - expected),
                  figures.m_dExactError + 1e-15 * std::fabs(expected));
        // Keeps the check above meaningful, since a huge estimate would satisfy it for any value.
        EXPECT_LT(figures.m_dExactError, 1e-11 * std::fmax(1.0, std::fabs(expected)));
        // the estimate of the sheet's sum's error is not optimistic (it may be pessimistic where
        // symmetry makes the sum better than its rule)
        ASSERT_TRUE(figures.m_bSum);
        ASSERT_TRUE(figures.m_bSumError);
        EXPECT_LT(std::fabs(figures.m_dSum - expected), 3.0 * figures.m_dSumError + 1e-12);
    }
}

// Integral and area differ where the function goes below zero: x^3-2x is odd, so its integral over
// -2..2 is 0, while its area is four pieces of 1 each. Polar rows use r^2/2 for both, which for r
// = 1 over a full turn gives pi.
const CIntegralCase CASES[] = {
    {"Square", GK_EXPLICIT, "x^2", 0, 3, 0.1, 9, 9},
    {"SineOverHalfAPeriod", GK_EXPLICIT, "sinx", 0, pi, 0.01, 2, 2},
    {"SineAcrossZero", GK_EXPLICIT, "sinx", -3, 3, 0.01, 0, 2 * (1 - std::cos(3.0))},
    {"Exponential", GK_EXPLICIT, "exp(x)", -3, 3, 0.01, std::exp(3.0) - std::exp(-3.0),
     std::exp(3.0) - std::exp(-3.0)},
    {"Arctangent", GK_EXPLICIT, "1/(1+x^2)", -3, 3, 0.01, 2 * std::atan(3.0), 2 * std::atan(3.0)},
    {"Cubic", GK_EXPLICIT, "x^3-2x", -2, 2, 0.01, 0, 4},
    {"PolarCircle", GK_POLAR, "1", 0, 2 * pi, 0.01, pi, pi},
    {"PolarCardioid", GK_POLAR, "1+cosa", 0, 2 * pi, 0.01, 1.5 * pi, 1.5 * pi},
};
INSTANTIATE_TEST_SUITE_P(Known, IntegralTable, testing::ValuesIn(CASES), CCaseName{});

TEST(ExactIntegral, RichardsonOnAStraightLine) {
    // y = x from 0 to 1 by 0.5: the sheet sums 0.75, at half the step 0.625; the error of the
    // sum is 0.25 exactly, and Richardson's estimate says so.
    CGraph graph;
    graph.m_strExpr = "x";
    graph.m_dStart = 0;
    graph.m_dEnd = 1;
    graph.m_dStep = 0.5;
    const CIntegralReport report = CExactIntegral::Compute(graph);
    ASSERT_TRUE(report.m_bOk);
    // The sum takes the right ends, 0.5*(0.5+1). These values are exact in binary, so plain
    // equality holds. The error is twice the change on halving the step: 2*(0.75-0.625) = 0.25.
    EXPECT_EQ(report.m_integral.m_dSum, 0.75);
    EXPECT_EQ(report.m_integral.m_dSumError, 0.25);
    EXPECT_DOUBLE_EQ(report.m_integral.m_dExact, 0.5);
}

TEST(ExactIntegral, AGapHasNoSumAndNoExactValue) {
    CGraph graph;
    graph.m_strExpr = "1/x";
    graph.m_dStart = -1;
    graph.m_dEnd = 1;
    // The samples run ..., -0.1, 0.2, ... and step over x = 0, so the gap has to be noticed
    // between them. The report as a whole stays good; each figure carries its own refusal.
    graph.m_dStep = 0.3;
    const CIntegralReport report = CExactIntegral::Compute(graph);
    ASSERT_TRUE(report.m_bOk);
    EXPECT_FALSE(report.m_integral.m_bSum);
    EXPECT_FALSE(report.m_area.m_bSum);
    EXPECT_FALSE(report.m_integral.m_bExact);
    EXPECT_NE(report.m_integral.m_strMessage.find("не определена при x = 0"), std::string::npos)
        << report.m_integral.m_strMessage;
}

TEST(ExactIntegral, ParametricHasNone) {
    CGraph graph;
    graph.m_nKind = GK_PARAMETRIC;
    graph.m_strExprX = "t";
    graph.m_strExprY = "t";
    EXPECT_FALSE(CExactIntegral::Compute(graph).m_bOk);
}

TEST(GaussKronrod, SaysWhenItDidNotConverge) {
    // 1/sqrt|x-0.3| is integrable, but not to 1e-13 by halving within the intervals allowed
    const CQuadrature result = CGaussKronrod::Integrate(
        [](double x, double& y) {
            // The floor keeps the value finite at x = 0.3, where the division would otherwise give
            // infinity.
            y = 1.0 / std::sqrt(std::fmax(std::fabs(x - 0.3), 1e-300));
            return true;
        },
        0.0, 1.0);
    // Stopping early is not a failure: the value is still delivered, and m_bConverged alone tells
    // that the accuracy asked for was not reached.
    ASSERT_TRUE(result.m_bOk);
    EXPECT_FALSE(result.m_bConverged);
    // The integral splits at 0.3 into 2*sqrt(0.3) + 2*sqrt(0.7), about 2.7688.
    EXPECT_NEAR(result.m_dValue, 2 * std::sqrt(0.3) + 2 * std::sqrt(0.7), 1e-6);
}

}  // namespace
