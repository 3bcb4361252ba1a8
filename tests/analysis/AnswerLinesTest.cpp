/*
 * Pins the Russian answer lines that CAnswerLines makes from analysis results. Each table row
 * pairs a closure with the lines it must give, and one parameterised test runs the closure and
 * compares the two vectors whole, so wording, order and count all matter. Some rows run the real
 * analysis on a small graph, while others fill the result structures by hand to reach states such
 * as a cut list or an integral that did not converge. A separate test pins how single numbers and
 * errors are written.
 */
#include "analysis/AnswerLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "analysis/ExactIntegral.h"
#include "analysis/GraphAnalysis.h"

namespace {

using CLines = std::vector<std::string>;

// The kind is left at CGraph's default, which the explicit analysis accepts; Parametric below has
// to set its own.
CGraph Explicit(const char* pszText, double dStart, double dEnd, double dStep = 0.1) {
    CGraph graph;
    graph.m_strExpr = pszText;
    graph.m_dStart = dStart;
    graph.m_dEnd = dEnd;
    graph.m_dStep = dStep;
    return graph;
}

CGraph Parametric(const char* pszX, const char* pszY, double dStart, double dEnd, double dStep) {
    CGraph graph;
    graph.m_nKind = GK_PARAMETRIC;
    graph.m_strExprX = pszX;
    graph.m_strExprY = pszY;
    graph.m_dStart = dStart;
    graph.m_dEnd = dEnd;
    graph.m_dStep = dStep;
    return graph;
}

// Gives points at x = 0, 1, 2 and so on, marked as cut short whatever nCount is, so a row can ask
// for the "more than 1000" line with one or two points.
CAnswerList ManyPoints(std::size_t nCount) {
    CAnswerList list;
    for (std::size_t i = 0; i < nCount; ++i) {
        // The y is a negative zero on purpose: the extrema row expects "y = 0", so a minus sign
        // that leaked into the text would fail it.
        list.m_aPoints.push_back({static_cast<double>(i), -0.0});
    }
    list.m_bMore = true;
    return list;
}

// m_make is a closure so that the analysis runs inside the test body; a failure there is then
// reported under its row and not during static initialisation.
struct CLinesCase {
    const char* name;
    std::function<CLines()> m_make;
    CLines m_expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CLinesCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const CLinesCase& c, std::ostream* os) {
    *os << c.name;
}

class AnswerLinesTable : public testing::TestWithParam<CLinesCase> {};

TEST_P(AnswerLinesTable, ListsEachAnswerOnItsLine) {
    EXPECT_EQ(GetParam().m_make(), GetParam().m_expected);
}

// Expected numbers carry ten significant digits, so a change of precision in the formatter breaks
// many rows at once.
const CLinesCase CASES[] = {
    {"RootsOfXSquaredMinusTwo",
     [] { return CAnswerLines::Roots(CGraphAnalysis::AnalyseExplicit(Explicit("x^2-2", -3, 3))); },
     {"Корень: x = -1.414213562", "Корень: x = 1.414213562"}},
    {"ExtremaInXOrder",
     [] { return CAnswerLines::Extrema(CGraphAnalysis::AnalyseExplicit(Explicit("x^3-2*x", -3, 3))); },
     {"Максимум: x = -0.8164965809, y = 1.088662108", "Минимум: x = 0.8164965809, y = -1.088662108"}},
    {"TouchingRootIsAMinimumOfZero",
     [] {
         // (x-1)^2 reaches zero without changing sign, so x = 1 must turn up both as a root and as
         // a minimum. The two lists are joined, roots first, to check both in one row.
         CLines lines = CAnswerLines::Roots(CGraphAnalysis::AnalyseExplicit(Explicit("(x-1)^2", -3, 3)));
         const CLines extrema =
             CAnswerLines::Extrema(CGraphAnalysis::AnalyseExplicit(Explicit("(x-1)^2", -3, 3)));
         lines.insert(lines.end(), extrema.begin(), extrema.end());
         return lines;
     },
     {"Корень: x = 1", "Минимум: x = 1, y = 0"}},
    {"NoRoots",
     [] { return CAnswerLines::Roots(CGraphAnalysis::AnalyseExplicit(Explicit("x^2+1", -3, 3))); },
     {"Корней нет."}},
    {"NoExtrema",
     [] { return CAnswerLines::Extrema(CGraphAnalysis::AnalyseExplicit(Explicit("x", -3, 3))); },
     {"Экстремумов нет."}},
    {"RefusedTextGivesTheCheckersMessage",
     [] {
         // m_bOk is not set here, unlike in the rows below. The message must then be the sole
         // line, with no "Корней нет." beside it.
         CExplicitAnalysis analysis;
         analysis.m_strMessage = "Непарные скобки.";
         return CAnswerLines::Roots(analysis);
     },
     {"Непарные скобки."}},
    {"MoreRootsThanKeptAreSaid",
     [] {
         CExplicitAnalysis analysis;
         analysis.m_bOk = true;
         // Two points are enough because the closing line hangs on m_bMore and not on the length
         // of the list; its 1000 stays in the text even so.
         analysis.m_roots = ManyPoints(2);
         return CAnswerLines::Roots(analysis);
     },
     {"Корень: x = 0", "Корень: x = 1", "Корней больше 1000: показаны первые 1000."}},
    {"MoreOfEitherExtremumAreSaid",
     [] {
         CExplicitAnalysis analysis;
         analysis.m_bOk = true;
         analysis.m_minima = ManyPoints(1);
         analysis.m_maxima = ManyPoints(1);
         // Moves the maximum from 0 to 0.5, so the order by x is settled: the minimum at 0 comes
         // first. The notes follow the points, with minima before maxima and the cut range last.
         analysis.m_maxima.m_aPoints[0].m_dX = 0.5;
         analysis.m_bRangeCut = true;
         return CAnswerLines::Extrema(analysis);
     },
     {"Минимум: x = 0, y = 0", "Максимум: x = 0.5, y = 0", "Минимумов больше 1000: показаны первые 1000.",
      "Максимумов больше 1000: показаны первые 1000.",
      "Промежуток длиннее, чем рисуется за один раз: просмотрено только его начало."}},
    {"IntersectionOfSineAndHalfX",
     [] {
         // The common range is 0.5 to 3, which leaves out the meeting points at 0 and at -1.895.
         // The y is half the x: 1.895494267 / 2 = 0.9477471335.
         return CAnswerLines::Intersections(
             CGraphAnalysis::Intersect(Explicit("sin(x)", 0.5, 3), Explicit("x/2", -3, 3)));
     },
     {"Пересечение: x = 1.895494267, y = 0.9477471335"}},
    {"NoIntersections",
     [] {
         return CAnswerLines::Intersections(
             CGraphAnalysis::Intersect(Explicit("x", -3, 3), Explicit("x+1", -3, 3)));
     },
     {"Пересечений нет."}},
    {"ValueAtAPoint",
     [] { return CAnswerLines::Value(2.5, CGraphAnalysis::ValueAt(Explicit("x^2", -3, 3), 2.5)); },
     {"Значение: x = 2.5, y = 6.25"}},
    {"ValueOutsideTheRangeSaysWhy",
     [] { return CAnswerLines::Value(4, CGraphAnalysis::ValueAt(Explicit("x^2", -3, 3), 4)); },
     {"x = 4 вне промежутка графика, от -3 до 3."}},
    {"CircleCrossesTheAxesWithItsParameter",
     [] {
         // The range 0.5 to 3.5 leaves out t = 0 and 2*pi, so one crossing of each axis remains: y
         // = 0 at pi and x = 0 at pi/2. The last argument is the parameter's letter as printed.
         return CAnswerLines::CurveCrossings(
             CGraphAnalysis::AnalyseCurve(Parametric("cos(t)", "sin(t)", 0.5, 3.5, 0.1)), "t");
     },
     {"Пересечение с осью x: t = 3.141592654, x = -1", "Пересечение с осью y: t = 1.570796327, y = 1"}},
    {"CircleHasItsExtremePoints",
     [] {
         // x = t^2-1 is least at t = 0, where y = 2-1 = 1, and y = 2-(t-1)^2 is greatest at t = 1,
         // where x = 0. The ends of the range, t = -1 and t = 2, are not listed as extremes.
         return CAnswerLines::CurveExtremes(
             CGraphAnalysis::AnalyseCurve(Parametric("t^2-1", "2-(t-1)^2", -1, 2, 0.1)), "t");
     },
     {"Минимум x: t = 0, x = -1, y = 1", "Максимум y: t = 1, x = 0, y = 2"}},
    {"CurveWithoutAnswers",
     [] {
         return CAnswerLines::CurveExtremes(CGraphAnalysis::AnalyseCurve(Parametric("t+2", "t+2", 0, 1, 0.1)),
                                            "s");
     },
     {"Крайних точек нет."}},
    {"ExplicitGraphIsNoCurve",
     [] { return CAnswerLines::CurveCrossings(CGraphAnalysis::AnalyseCurve(Explicit("x", 0, 1)), "t"); },
     {"График задан явно: точки пересечения с осями ищутся для параметрических и полярных графиков."}},
    {"IntegralWithBothErrors",
     [] {
         CIntegralReport report;
         report.m_bOk = true;
         // By the lines expected, the values run: sum and its error, each after its flag, then the
         // exact value after its flag, its error, whether it converged, and a message. The error
         // 0.0526 is printed with two digits, as 0.053.
         report.m_integral = {true, 0.385, true, 0.0526, true, 1.0 / 3.0, 3.7e-15, true, ""};
         // Differs from the integral in two flags: the sum has no error estimate, and the exact
         // value did not converge. Each adds its own wording to the line.
         report.m_area = {true, 0.385, false, 0.0, true, 1.0 / 3.0, 3.7e-15, false, ""};
         return CAnswerLines::Integral(report);
     },
     {"Интеграл: 0.3333333333, погрешность 3.7e-15", "Интеграл на листе: 0.385, погрешность 0.053",
      "Площадь: 0.3333333333, погрешность 3.7e-15 (заданная точность не достигнута)",
      "Площадь на листе: 0.385, погрешность не оценена"}},
    {"IntegralAcrossAGap",
     [] { return CAnswerLines::Integral(CExactIntegral::Compute(Explicit("1/x", -1, 1, 0.3))); },
     {"Интеграл не вычислен: Функция не определена при x = 0.",
      "Интеграл на листе: не показывается, у графика разрыв.",
      "Площадь не вычислена: Функция не определена при x = 0.",
      "Площадь на листе: не показывается, у графика разрыв."}},
    {"ParametricGraphHasNoIntegral",
     [] { return CAnswerLines::Integral(CExactIntegral::Compute(Parametric("t", "t", 0, 1, 0.1))); },
     {"У параметрического графика нет интеграла и площади."}},
};

INSTANTIATE_TEST_SUITE_P(Answers, AnswerLinesTable, testing::ValuesIn(CASES), CCaseName{});

// Trailing zeros are dropped and large values turn to an exponent: 123456789012 rounds to
// 1.234567890e+11 at ten digits and is written 1.23456789e+11. A negative zero loses its sign in
// both formats.
TEST(AnswerLines, NumbersHaveTenSignificantDigitsAndErrorsTwo) {
    EXPECT_EQ(CAnswerLines::Number(1.0 / 3.0), "0.3333333333");
    EXPECT_EQ(CAnswerLines::Number(-0.0), "0");
    EXPECT_EQ(CAnswerLines::Number(1.5e-20), "1.5e-20");
    EXPECT_EQ(CAnswerLines::Number(123456789012.0), "1.23456789e+11");
    EXPECT_EQ(CAnswerLines::Error(0.0123456), "0.012");
    EXPECT_EQ(CAnswerLines::Error(-0.0), "0");
}

}  // namespace
