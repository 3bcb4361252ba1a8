/*
 * Checks the search for roots, extremes, intersections and axis crossings against answers known in
 * closed form. Tables of functions and pairs of graphs go through the analysis, and helper
 * functions compare the lists found with those expected, index by index, so both must run in the
 * same order. The unit circle is analysed as a parametric and as a polar graph against one set of
 * answers. Single tests cover the limit on the number of answers, refused input, an empty range
 * and the value at one point.
 */
#include "analysis/GraphAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"

namespace {

using std::numbers::pi;

// The kind stays at CGraph's default; tests that need another kind set it themselves.
CGraph Explicit(const char* text, double start, double end, double step = 0.1) {
    CGraph graph;
    graph.m_strExpr = text;
    graph.m_dStart = start;
    graph.m_dEnd = end;
    graph.m_dStep = step;
    return graph;
}

using CPoints = std::vector<std::pair<double, double>>;

// The lists must be in ascending x and complete, because the comparison goes by index and by
// count.
struct CFunctionCase {
    const char* name;
    const char* m_strText;
    double m_dStart;
    double m_dEnd;
    double m_dStep;
    std::vector<double> m_aRoots;
    CPoints m_aMinima;
    CPoints m_aMaxima;
};

void PrintTo(const CFunctionCase& c, std::ostream* os) {
    *os << c.name;
}

void ExpectRoots(const CAnswerList& found, const std::vector<double>& expected) {
    // The count is asserted first because the loop indexes both lists. A failed ASSERT leaves just
    // this helper, and the test that called it carries on.
    ASSERT_EQ(found.m_aPoints.size(), expected.size());
    EXPECT_FALSE(found.m_bMore);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("root " + std::to_string(i));
        EXPECT_NEAR(found.m_aPoints[i].m_dX, expected[i], 1e-12 * std::fmax(1.0, std::fabs(expected[i])));
    }
}

// x is held to 1e-9 but y to 1e-12, since a smooth function is flat at its extreme: an error of
// 1e-9 in x moves y by the order of 1e-18.
void ExpectPoints(const CAnswerList& found, const CPoints& expected) {
    ASSERT_EQ(found.m_aPoints.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_NEAR(found.m_aPoints[i].m_dX, expected[i].first,
                    1e-9 * std::fmax(1.0, std::fabs(expected[i].first)));
        // For an expected y of 0 the tolerance shrinks to 1e-300, so a touching root must give a
        // minimum of practically exact zero, even at x = 1/3, which has no exact double.
        EXPECT_NEAR(found.m_aPoints[i].m_dY, expected[i].second,
                    1e-12 * std::fabs(expected[i].second) + 1e-300);
    }
}

class ExplicitTable : public testing::TestWithParam<CFunctionCase> {};

// Each list is compared in a block of its own, so that its trace ends there and does not label
// failures of the next list.
TEST_P(ExplicitTable, FindsTheKnownAnswers) {
    const CFunctionCase& c = GetParam();
    const CExplicitAnalysis result =
        CGraphAnalysis::AnalyseExplicit(Explicit(c.m_strText, c.m_dStart, c.m_dEnd, c.m_dStep));
    ASSERT_TRUE(result.m_bOk) << result.m_strMessage;
    {
        SCOPED_TRACE("roots");
        ExpectRoots(result.m_roots, c.m_aRoots);
    }
    {
        SCOPED_TRACE("minima");
        ExpectPoints(result.m_minima, c.m_aMinima);
    }
    {
        SCOPED_TRACE("maxima");
        ExpectPoints(result.m_maxima, c.m_aMaxima);
    }
}

const double R2 = std::sqrt(2.0);
const double R23 = std::sqrt(2.0 / 3.0);
// At x^2 = 2/3 the cubic is x*(2/3-2) = -4/3*x, about -1.0887 at the positive point.
const double CUBIC_EXTREMUM = 4.0 / 3.0 * R23;  // |x^3-2x| at +-sqrt(2/3)

const CFunctionCase CASES[] = {
    {"CubicWithSimpleRoots",
     "x^3-2x",
     -3,
     3,
     0.1,
     {-R2, 0, R2},
     {{R23, -CUBIC_EXTREMUM}},
     {{-R23, CUBIC_EXTREMUM}}},
    {"TouchingRoot", "(x-1)^2", -3, 3, 0.1, {1}, {{1, 0}}, {}},
    {"TouchingRootOffTheSamples", "(x-1/3)^2", -3, 3, 0.1, {1.0 / 3}, {{1.0 / 3, 0}}, {}},
    {"SimpleAndTouchingRoots", "(x-1)^2*(x+2)", -3, 3, 0.1, {-2, 1}, {{1, 0}}, {{-1, 4}}},
    {"TouchingMaximum", "x^4-2x^2", -3, 3, 0.1, {-R2, 0, R2}, {{-1, -1}, {1, -1}}, {{0, 0}}},
    {"NoRoots", "x^2+1", -3, 3, 0.1, {}, {{0, 1}}, {}},
    {"SineOverSeveralPeriods",
     "sinx",
     -10,
     10,
     0.1,
     {-3 * pi, -2 * pi, -pi, 0, pi, 2 * pi, 3 * pi},
     {{-2.5 * pi, -1}, {-0.5 * pi, -1}, {1.5 * pi, -1}},
     {{-1.5 * pi, 1}, {0.5 * pi, 1}, {2.5 * pi, 1}}},
    {"CosineWithFineSteps",
     "cos(2x)",
     0,
     7,
     0.001,
     {pi / 4, 3 * pi / 4, 5 * pi / 4, 7 * pi / 4},
     {{pi / 2, -1}, {3 * pi / 2, -1}},
     {{pi, 1}, {2 * pi, 1}}},
    {"TangentAcrossItsPoles", "tgx", -5, 5, 0.1, {-pi, 0, pi}, {}, {}},
    {"TangentWithWideSteps", "tgx", -5, 5, 0.7, {-pi, 0, pi}, {}, {}},
    {"Hyperbola", "1/x", -2, 2, 0.1, {}, {}, {}},
    {"HyperbolaOverWideSteps", "1/x", -1, 1, 0.3, {}, {}, {}},
    {"PoleOfEvenOrder", "1/x^2-1", -2, 2, 0.1, {-1, 1}, {}, {}},
    {"AbsMinusOne", "abs(x)-1", -3, 3, 0.1, {-1, 1}, {{0, -1}}, {}},
    {"ExpMinusThree", "exp(x)-3", -3, 3, 0.1, {std::log(3.0)}, {}, {}},
    {"CosMinusX", "cos(x)-x", -3, 3, 0.1, {0.7390851332151607}, {}, {}},
    {"SquareRootFromItsEdge", "sqrt(x)-1", 0, 3, 0.1, {1}, {}, {}},
    {"LogarithmWithAGap", "ln(abs(x))", -3, 3, 0.25, {-1, 1}, {}, {}},
};
INSTANTIATE_TEST_SUITE_P(Functions, ExplicitTable, testing::ValuesIn(CASES), CCaseName{});

TEST(GraphAnalysis, ListsAThousandRootsAndSaysThereAreMore) {
    // The roots lie pi/100 apart, which makes over 3000 of them from 0 to 100, while the step of
    // 0.001 still puts about 31 samples between neighbours.
    const CExplicitAnalysis result = CGraphAnalysis::AnalyseExplicit(Explicit("sin(100x)", 0, 100, 0.001));
    ASSERT_TRUE(result.m_bOk);
    ASSERT_EQ(result.m_roots.m_aPoints.size(), MAX_ANSWERS);
    EXPECT_TRUE(result.m_roots.m_bMore);
    // Checking each 97th root is enough to notice one lost or doubled earlier: it would shift the
    // later indices and show as an error of about 0.0314.
    for (std::size_t k = 0; k < MAX_ANSWERS; k += 97) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(result.m_roots.m_aPoints[k].m_dX, static_cast<double>(k) * pi / 100, 1e-12);
    }
    // Minima and maxima number about 1590 each, so these lists pass the limit too, each with a
    // flag of its own.
    EXPECT_TRUE(result.m_minima.m_bMore);
    EXPECT_TRUE(result.m_maxima.m_bMore);
    EXPECT_EQ(result.m_maxima.m_aPoints.size(), MAX_ANSWERS);
}

// Three reasons to refuse are tried: a text that does not parse, a step of zero, and a graph of
// the wrong kind for the function called. The last is tried in both directions.
TEST(GraphAnalysis, RefusesWhatItCannotSearch) {
    EXPECT_NE(CGraphAnalysis::AnalyseExplicit(Explicit("(x", -1, 1)).m_strMessage.find("скоб"),
              std::string::npos);
    EXPECT_FALSE(CGraphAnalysis::AnalyseExplicit(Explicit("x", -1, 1, 0.0)).m_bOk);
    CGraph parametric = Explicit("x", -1, 1);
    parametric.m_nKind = GK_PARAMETRIC;
    EXPECT_FALSE(CGraphAnalysis::AnalyseExplicit(parametric).m_bOk);
    EXPECT_FALSE(CGraphAnalysis::AnalyseCurve(Explicit("x", -1, 1)).m_bOk);
}

// A start beyond the end counts as a valid search that finds nothing, and not as an error.
TEST(GraphAnalysis, EmptyRangeHasNoAnswers) {
    const CExplicitAnalysis result = CGraphAnalysis::AnalyseExplicit(Explicit("x", 1, -1));
    ASSERT_TRUE(result.m_bOk);
    EXPECT_TRUE(result.m_roots.m_aPoints.empty());
}

// Holds whole graphs and not just texts, because the two ranges of a pair may differ.
struct CIntersectionCase {
    const char* name;
    CGraph m_first;
    CGraph m_second;
    CPoints m_aPoints;
};

void PrintTo(const CIntersectionCase& c, std::ostream* os) {
    *os << c.name;
}

class IntersectionTable : public testing::TestWithParam<CIntersectionCase> {};

TEST_P(IntersectionTable, FindsWhereTheGraphsMeet) {
    const CIntersectionCase& c = GetParam();
    const CIntersections result = CGraphAnalysis::Intersect(c.m_first, c.m_second);
    ASSERT_TRUE(result.m_bOk) << result.m_strMessage;
    ASSERT_EQ(result.m_points.m_aPoints.size(), c.m_aPoints.size());
    for (std::size_t i = 0; i < c.m_aPoints.size(); ++i) {
        SCOPED_TRACE(i);
        const double x = c.m_aPoints[i].first;
        EXPECT_NEAR(result.m_points.m_aPoints[i].m_dX, x, 1e-12 * std::fmax(1.0, std::fabs(x)));
        // y gets a wider tolerance than x, since an error in x reaches it multiplied by the slope
        // of the graph.
        EXPECT_NEAR(result.m_points.m_aPoints[i].m_dY, c.m_aPoints[i].second, 1e-11);
    }
}

constexpr double SIN_HALF = 1.895494267033981;  // sin x = x/2

// The search covers the common part of the two ranges: -3..3 with 1..5 leaves 1..3, where just
// 1.895 remains. In "Tangent" the difference is (x-1)^2, which touches zero without changing sign
// and still counts. In the last row 1/x changes sign across its pole but meets y = 0 nowhere.
const CIntersectionCase INTERSECTIONS[] = {
    {"SineAndHalfX",
     Explicit("sinx", -3, 3),
     Explicit("x/2", -3, 3),
     {{-SIN_HALF, -SIN_HALF / 2}, {0, 0}, {SIN_HALF, SIN_HALF / 2}}},
    {"OverTheCommonRangeOnly", Explicit("sinx", -3, 3), Explicit("x/2", 1, 5), {{SIN_HALF, SIN_HALF / 2}}},
    {"Tangent", Explicit("x^2", -3, 3), Explicit("2x-1", -3, 3), {{1, 1}}},
    {"ParabolaAndLine", Explicit("x^2", -3, 3), Explicit("x+2", -5, 5), {{-1, 1}, {2, 4}}},
    {"NoCommonRange", Explicit("x", -3, -1), Explicit("x", 1, 3), {}},
    {"AcrossAPoleNoIntersection", Explicit("1/x", -2, 2), Explicit("0", -2, 2), {}},
};
INSTANTIATE_TEST_SUITE_P(Pairs, IntersectionTable, testing::ValuesIn(INTERSECTIONS), CCaseName{});

// The three outcomes: 1/0.5 is exactly 2, x = 0 lies in the range but has no value, and x = 4 lies
// outside -3..3 and must say so in its message.
TEST(GraphAnalysis, ValueAtAPoint) {
    const CGraph graph = Explicit("1/x", -3, 3);
    const CValueAt inside = CGraphAnalysis::ValueAt(graph, 0.5);
    ASSERT_TRUE(inside.m_bOk) << inside.m_strMessage;
    EXPECT_EQ(inside.m_dY, 2.0);
    EXPECT_FALSE(CGraphAnalysis::ValueAt(graph, 0.0).m_bOk);
    const CValueAt outside = CGraphAnalysis::ValueAt(graph, 4.0);
    EXPECT_FALSE(outside.m_bOk);
    EXPECT_NE(outside.m_strMessage.find("вне промежутка"), std::string::npos) << outside.m_strMessage;
}

// Points are compared in the order of the parameter. The parameter gets a looser tolerance than
// the coordinates, which hardly move with it near an extreme.
void ExpectCurvePoints(const CCurveAnswerList& found, const std::vector<CCurvePoint>& expected) {
    ASSERT_EQ(found.m_aPoints.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(found.m_aPoints[i].m_dT, expected[i].m_dT, 1e-9);
        EXPECT_NEAR(found.m_aPoints[i].m_dX, expected[i].m_dX, 1e-12);
        EXPECT_NEAR(found.m_aPoints[i].m_dY, expected[i].m_dY, 1e-12);
    }
}

// The unit circle, once as a parametric graph and once as a polar one: the same points.
void ExpectUnitCircle(const CGraph& graph) {
    const CCurveAnalysis result = CGraphAnalysis::AnalyseCurve(graph);
    ASSERT_TRUE(result.m_bOk) << result.m_strMessage;
    // The range must start at 0 and run past 2*pi: the point (1, 0) is then crossed twice and is
    // listed once for each parameter value.
    ExpectCurvePoints(result.m_xAxisCrossings, {{0, 1, 0}, {pi, -1, 0}, {2 * pi, 1, 0}});
    ExpectCurvePoints(result.m_yAxisCrossings, {{pi / 2, 0, 1}, {1.5 * pi, 0, -1}});
    ExpectCurvePoints(result.m_minimaX, {{pi, -1, 0}});
    // The greatest x is expected at 2*pi alone. At t = 0 the curve has the same x, but that is the
    // start of the range and so no extreme, though it does count as a crossing above.
    ExpectCurvePoints(result.m_maximaX, {{2 * pi, 1, 0}});
    ExpectCurvePoints(result.m_minimaY, {{1.5 * pi, 0, -1}});
    ExpectCurvePoints(result.m_maximaY, {{pi / 2, 0, 1}});
}

TEST(GraphAnalysis, ParametricCircle) {
    CGraph graph;
    graph.m_nKind = GK_PARAMETRIC;
    graph.m_strExprX = "cost";
    graph.m_strExprY = "sint";
    graph.m_dStart = 0;
    // 6.5 lies a little beyond 2*pi, about 6.283, which puts the end of the turn inside the range.
    graph.m_dEnd = 6.5;
    ExpectUnitCircle(graph);
}

TEST(GraphAnalysis, PolarCircle) {
    CGraph graph;
    graph.m_nKind = GK_POLAR;
    graph.m_strExprR = "1";
    graph.m_dStart = 0;
    graph.m_dEnd = 6.5;
    ExpectUnitCircle(graph);
}

TEST(GraphAnalysis, PolarCurveThroughTheOrigin) {
    // r = cos a: a circle through the origin, which it reaches at a = pi/2
    CGraph graph;
    graph.m_nKind = GK_POLAR;
    graph.m_strExprR = "cosa";
    graph.m_dStart = 0.05;
    graph.m_dEnd = 3;
    const CCurveAnalysis result = CGraphAnalysis::AnalyseCurve(graph);
    ASSERT_TRUE(result.m_bOk) << result.m_strMessage;
    // Here x = cos(a)^2 touches zero at pi/2 without changing sign, while the radius itself
    // changes sign. The point must be found, and listed once.
    ASSERT_EQ(result.m_yAxisCrossings.m_aPoints.size(), 1u);
    EXPECT_NEAR(result.m_yAxisCrossings.m_aPoints[0].m_dT, pi / 2, 1e-12);
    // y = cos a sin a = sin(2a)/2 is extreme at pi/4 and 3pi/4
    ExpectCurvePoints(result.m_maximaY, {{pi / 4, 0.5, 0.5}});
    // At 3*pi/4 the radius is negative, about -0.707, so the point falls on the opposite side of
    // the origin: x = 0.5 and y = -0.5.
    ExpectCurvePoints(result.m_minimaY, {{3 * pi / 4, 0.5, -0.5}});
}

}  // namespace
