#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CaseName.h"
#include "GraphRecords.h"
#include "LiteralSamples.h"
#include "TraceRecorder.h"
#include "engine/CompiledExpression.h"
#include "engine/Evaluator.h"
#include "platform/NumberText.h"
#include "view/CurveTracer.h"
#include "view/SheetDrawing.h"
#include "view/SheetMapping.h"

namespace {

// 800 by 600 pixels at 100 pixels per inch, inches, zoom 100: origin (400, -300).
const CSheetMapping SHEET({0, 0, 800, -600}, {0, 0}, 100.0, true);

CGraph WithKind(CGraph graph, std::int32_t kind) {
    graph.m_nKind = kind;
    return graph;
}

using Polylines = std::vector<std::vector<CTraceRecorder::Point>>;

struct TraceCase {
    std::string name;
    CGraph graph;
    bool broken;
    double integral;
    double area;
    std::size_t polylines;  // pen moves
    std::size_t points;     // moves and segment ends
    // Every point, where the case is small enough to work out by hand on the 800 by 600 sheet at
    // zoom 100 (YEqualsX: (400, -300), (450, -250), (500, -200)); empty to skip.
    Polylines exact = {};
    // Further checks on the recorded polylines.
    std::function<void(const Polylines&)> check = nullptr;
};

void PrintTo(const TraceCase& c, std::ostream* os) {
    *os << c.name;
}

class CurveTracerTest : public ::testing::TestWithParam<TraceCase> {};

TEST_P(CurveTracerTest, TracesAndSums) {
    const TraceCase& c = GetParam();
    CSheetDrawing drawing;
    CTraceRecorder recorder;
    const CTraceResult result = drawing.DrawGraph(c.graph, recorder, SHEET);
    EXPECT_EQ(result.m_bBroken, c.broken);
    EXPECT_NEAR(result.m_dIntegral, c.integral, 1e-12);
    EXPECT_NEAR(result.m_dArea, c.area, 1e-12);
    // The members the commands read hold the same.
    EXPECT_EQ(drawing.m_bBroken, c.broken);
    EXPECT_NEAR(drawing.m_dIntegral, c.integral, 1e-12);
    EXPECT_NEAR(drawing.m_dArea, c.area, 1e-12);
    EXPECT_EQ(recorder.Polylines().size(), c.polylines);
    EXPECT_EQ(recorder.PointCount(), c.points);
    if (!c.exact.empty()) {
        EXPECT_EQ(recorder.Polylines(), c.exact);
    }
    for (const auto& polyline : recorder.Polylines()) {
        for (const auto& [x, y] : polyline) {
            EXPECT_EQ(x, std::trunc(x));
            EXPECT_EQ(y, std::trunc(y));
        }
    }
    if (c.check) {
        c.check(recorder.Polylines());
    }
}

// The sum of f(t_k) * step over the samples after the first.
double RightSum(const std::string& expr, double start, double end, double step, bool absolute) {
    double sum = 0.0;
    const std::vector<double> samples = LiteralSamples(start, end, step);
    for (std::size_t k = 1; k < samples.size(); ++k) {
        const double t = samples[k];
        double y = 0.0;
        EXPECT_TRUE(EvaluateExpression(t, expr, y, "x"));
        sum += absolute ? std::fabs(y * step) : y * step;
    }
    return sum;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CurveTracerTest,
    ::testing::Values(
        TraceCase{"DefaultRangeHasSixtyOneSamples", Explicit("x", -3.0, 3.0, 0.1), false,
                  RightSum("x", -3.0, 3.0, 0.1, false), RightSum("x", -3.0, 3.0, 0.1, true), 1, 61, {},
                  [](const Polylines& p) {
                      EXPECT_EQ(p.front().front(), CTraceRecorder::Point(100, -600));
                      // 2.900000000000003 + 0.1 rounds past 3: the last sample is 3 itself
                      EXPECT_EQ(p.front()[59], CTraceRecorder::Point(690, -9));
                      EXPECT_EQ(p.front().back(), CTraceRecorder::Point(700, 0));
                  }},
        TraceCase{"YEqualsX", Explicit("x", 0.0, 1.0, 0.5), false, 0.75, 0.75, 1, 3,
                  {{{400, -300}, {450, -250}, {500, -200}}}},
        TraceCase{"YEqualsMinusX", Explicit("-x", 0.0, 1.0, 0.5), false, -0.75, 0.75, 1, 3,
                  {{{400, -300}, {450, -350}, {500, -400}}}},
        TraceCase{"OneOverXBreaksBetweenBranches", Explicit("1/x", -1.0, 1.0, 0.3), true, 0.0, 0.0, 2, 7, {},
                  [](const Polylines& p) {
                      ASSERT_EQ(p.size(), 2u);
                      EXPECT_EQ(p[0].size(), 4u);  // -1, -0.7, -0.4, -0.1
                      EXPECT_EQ(p[1].size(), 3u);  // 0.2, 0.5, 0.8
                      EXPECT_EQ(p[0].front(), CTraceRecorder::Point(300, -400));
                      EXPECT_EQ(p[1].front().first, 420.0);
                  }},
        TraceCase{"ChordEqualToThresholdIsJoined", Explicit("4*x/3", 0.0, 0.75, 0.375, 0.625), false,
                  0.5 * 0.375 + 1.0 * 0.375, 0.5 * 0.375 + 1.0 * 0.375, 1, 3},
        TraceCase{"ChordAboveThresholdLifts", Explicit("4*x/3", 0.0, 0.75, 0.375, 0.624), true, 0.0, 0.0, 3, 3},
        // A backwards range has no sums: neither 0 nor anything else would be true.
        TraceCase{"StartAboveEndDrawsNothingAndBreaksTheSums", Explicit("x", 1.0, 0.0, 0.1), true, 0.0, 0.0, 0, 0},
        TraceCase{"PolarStartAboveEndBreaksTheSums", Polar("1", 1.0, 0.0, 0.1), true, 0.0, 0.0, 0, 0},
        // A range where the function has no value at all has no curve and no sums.
        TraceCase{"NoSampleHasAValueBreaksTheSums", Explicit("sqrt(x)", -3.0, -1.0, 0.5), true, 0.0, 0.0, 0, 0},
        TraceCase{"FailedFirstSampleBreaks", Explicit("sqrt(x)", -0.5, 1.0, 0.5), true, 0.0, 0.0, 1, 3},
        // Failures at the end of the range shorten the curve and break the sums: the integrand has
        // no value on part of the range.
        TraceCase{"FailuresAtTheEndBreakTheSums", Explicit("sqrt(1-x)", 0.0, 2.0, 0.5), true, 0.0, 0.0, 1, 3},
        TraceCase{"SquareRootOfOneMinusXToThree", Explicit("sqrt(1-x)", 0.0, 3.0, 0.25), true, 0.0, 0.0, 1, 5},
        TraceCase{"PolarFailuresAtTheEndBreakTheSums", Polar("sqrt(1-a)", 0.0, 2.0, 0.5), true, 0.0, 0.0, 1, 3},
        TraceCase{"ParametricFailuresAtTheEndBreak", Parametric("t", "sqrt(1-t)", 0.0, 2.0, 0.5), true, 0.0, 0.0, 1,
                  3},
        // exp(710) - exp(710) is inf - inf: the last samples have no point, so the sums break too.
        TraceCase{"NotANumberIsNoPoint", Explicit("exp(x)-exp(x)", 700.0, 720.0, 5.0), true, 0.0, 0.0, 1, 2},
        TraceCase{"InfinityIsNoPoint", Explicit("exp(x*x)", -30.0, 0.0, 10.0, HUGE_VAL), true, 0.0, 0.0, 1, 3,
                  {},
                  [](const Polylines& p) {
                      // exp(400) lies far beyond 32 bits and stays a whole double
                      EXPECT_EQ(p.front().front().second, std::trunc(-300.0 + std::exp(400.0) * 100.0));
                  }},
        TraceCase{"PolarCircle", Polar("1", 0.0, 6.28, 0.01), false, 3.14, 3.14, 1, 629, {},
                  [](const Polylines& p) {
                      EXPECT_EQ(p.front().front(), CTraceRecorder::Point(500, -300));
                      EXPECT_EQ(FormatFixed(0.005 * 628, 3), "3.140");
                  }},
        TraceCase{"ParametricHasNoSums", Parametric("cos(t)", "sin(t)", 0.0, 6.28, 0.01), false, 0.0, 0.0, 1, 629},
        TraceCase{"ParametricFailureOfYLifts", Parametric("t", "sqrt(t)", -1.0, 1.0, 0.5), true, 0.0, 0.0, 1, 3},
        TraceCase{"UpperCaseVariable", [] {
                      CGraph g = Explicit("X*2", 0.0, 1.0, 0.5);
                      g.m_strVar = "X";
                      return g;
                  }(),
                  false, 1.5, 1.5, 1, 3, {{{400, -300}, {450, -200}, {500, -100}}}},
        TraceCase{"ZeroStepDrawsNothing", Explicit("x", 0.0, 1.0, 0.0), true, 0.0, 0.0, 0, 0},
        TraceCase{"NegativeStepDrawsNothing", Explicit("x", 0.0, 1.0, -0.1), true, 0.0, 0.0, 0, 0},
        TraceCase{"NotANumberStepDrawsNothing", Explicit("x", 0.0, 1.0, std::nan("")), true, 0.0, 0.0, 0, 0},
        TraceCase{"StepTooSmallToMoveDrawsNothing", Explicit("x", 1e20, 1e20 + 1e6, 1.0), true, 0.0, 0.0, 0, 0},
        TraceCase{"InfiniteEndDrawsNothing", Explicit("x", 0.0, HUGE_VAL, 1.0), true, 0.0, 0.0, 0, 0},
        TraceCase{"UnknownKindDrawsNothing", WithKind(Explicit("x", 0.0, 1.0, 0.5), 3), true, 0.0, 0.0, 0, 0},
        TraceCase{"NegativeKindDrawsNothing", WithKind(Explicit("x", 0.0, 1.0, 0.5), -1), true, 0.0, 0.0, 0, 0}),
    CCaseName{});

// A trace that only counts, for the long ranges.
class CCountingSink : public CTraceSink {
public:
    void MoveTo(double, double) override { ++m_nMoves; }
    void LineTo(double, double) override { ++m_nSegments; }
    std::uint64_t m_nMoves = 0;
    std::uint64_t m_nSegments = 0;
};

TEST(CurveTracer, StopsAtTheSampleLimit) {
    const CGraph graph = Explicit("x", 0.0, 1e9, 1.0, 1e300);
    const CCompiledExpression y("x", "x");
    CCountingSink sink;
    const CTraceResult result = CCurveTracer(graph, y, y).Trace(SHEET, sink, 1000);
    EXPECT_EQ(result.m_nOutcome, TraceOutcome::SampleLimit);
    EXPECT_EQ(result.m_nSamples, 1000u);
    EXPECT_EQ(sink.m_nMoves + sink.m_nSegments, 1000u);
    EXPECT_TRUE(result.m_bBroken);  // the sums do not cover the range
}

TEST(CurveTracer, ExactlyTheLimitIsComplete) {
    const CGraph graph = Explicit("x", 1.0, 1000.0, 1.0, 1e300);
    const CCompiledExpression y("x", "x");
    CCountingSink sink;
    const CTraceResult result = CCurveTracer(graph, y, y).Trace(SHEET, sink, 1000);
    EXPECT_EQ(result.m_nOutcome, TraceOutcome::Complete);
    EXPECT_FALSE(result.m_bBroken);
    EXPECT_EQ(result.m_dIntegral, 1000.0 * 1001.0 / 2.0 - 1.0);
}

TEST(CurveTracer, DrawingTellsOnceWhenTheLimitCutsARange) {
    CSheetDrawing drawing;
    CCountingSink sink;
    const CGraph graph = Explicit("x", 0.0, static_cast<double>(CCurveTracer::MAX_SAMPLES), 1.0, 1e300);
    // One sample too many: the graph cannot be drawn whole, so only its part on the sheet is drawn.
    const CTraceResult result = drawing.DrawGraph(graph, sink, SHEET);
    EXPECT_EQ(result.m_nOutcome, TraceOutcome::SampleLimit);
    EXPECT_EQ(sink.m_nMoves + sink.m_nSegments, result.m_nSamples);
    EXPECT_GT(result.m_nSamples, 0u);
    EXPECT_LT(result.m_nSamples, 100u);
    EXPECT_TRUE(drawing.m_bBroken);
    const auto messages = drawing.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("нарисован не полностью"), std::string::npos) << messages[0];
    drawing.DrawGraph(graph, sink, SHEET);
    EXPECT_TRUE(drawing.TakeMessages().empty());
}

TEST(CurveTracer, CompiledTraceMatchesTheTextEvaluator) {
    // The same points as mapping EvaluateExpression's values by hand, failures included.
    for (const char* expr : {"sin(x)*cos(x)+x^2", "ln(x)", "1/(x-0.5)", "tg(x)*3", "arcsin(x)"}) {
        SCOPED_TRACE(expr);
        CSheetDrawing drawing;
        CTraceRecorder recorder;
        const CGraph graph = Explicit(expr, -2.0, 2.0, 0.01, 1e300);
        drawing.DrawGraph(graph, recorder, SHEET);
        std::vector<CTraceRecorder::Point> expected;
        std::vector<CTraceRecorder::Point> actual;
        for (const auto& polyline : recorder.Polylines()) {
            actual.insert(actual.end(), polyline.begin(), polyline.end());
        }
        for (const double t : LiteralSamples(-2.0, 2.0, 0.01)) {
            double y = 0.0;
            if (EvaluateExpression(t, expr, y, "x") && std::isfinite(y)) {
                expected.emplace_back(SHEET.MapX(t), SHEET.MapY(y));
            }
        }
        EXPECT_EQ(actual, expected);
    }
}

TEST(CurveTracer, ChainOfSubtractionsCrossesTheAxisAtItsRoots) {
    // y = x^2-2x-3 = (x+1)(x-3), subtractions grouped from the left: the trace meets y = 0 at
    // x = -1 and x = 3 and runs below the axis between them.
    CSheetDrawing drawing;
    CTraceRecorder recorder;
    drawing.DrawGraph(Explicit("x^2-2x-3", -2.0, 4.0, 0.5, 1e300), recorder, SHEET);
    ASSERT_EQ(recorder.Polylines().size(), 1u);
    const auto& points = recorder.Polylines().front();
    ASSERT_EQ(points.size(), 13u);
    const double axis = SHEET.MapY(0.0);
    EXPECT_EQ(points[2], CTraceRecorder::Point(SHEET.MapX(-1.0), axis));
    EXPECT_EQ(points[10], CTraceRecorder::Point(SHEET.MapX(3.0), axis));
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const double x = -2.0 + 0.5 * static_cast<double>(i);
        EXPECT_EQ(points[i], CTraceRecorder::Point(SHEET.MapX(x), SHEET.MapY((x + 1) * (x - 3))));
        if (i > 2 && i < 10) {
            EXPECT_LT(points[i].second, axis);
        } else if (i != 2 && i != 10) {
            EXPECT_GT(points[i].second, axis);
        }
    }
}

TEST(CurveTracer, CheckerMessagesAreCollectedNotShown) {
    CSheetDrawing drawing;
    CTraceRecorder recorder;
    const CGraph graph = Parametric("t+", "t)", 0.0, 1.0, 0.5);
    drawing.DrawGraph(graph, recorder, SHEET);
    const auto messages = drawing.TakeMessages();
    EXPECT_EQ(messages.size(), 2u);  // y's text, then x's
    drawing.DrawGraph(graph, recorder, SHEET);
    EXPECT_TRUE(drawing.TakeMessages().empty());
}

}  // namespace

namespace {

TEST(CurveTracer, ChordSquareLimitDecidesAsTheSquareRootDoes) {
    // The pen lifts where sqrt(rise^2 + step^2) > threshold; the tracer compares the square with
    // LongestChordSquare instead. Checked on thresholds of every size and on the squares around
    // each limit, where a rounding either way would show.
    constexpr double INF = std::numeric_limits<double>::infinity();
    std::vector<double> thresholds = {0.0,
                                      -0.0,
                                      -1.0,
                                      -INF,
                                      INF,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::denorm_min(),
                                      1e-160,
                                      1e154,
                                      1.3e154,
                                      2e154,
                                      std::numeric_limits<double>::max(),
                                      10.0,
                                      1e300};
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        thresholds.push_back(std::ldexp(static_cast<double>(state >> 11) * 0x1p-53 + 0.5,
                                        static_cast<int>(state % 1200) - 600));
    }
    for (const double threshold : thresholds) {
        SCOPED_TRACE(testing::Message() << "threshold " << std::hexfloat << threshold);
        const double limit = CCurveTracer::LongestChordSquare(threshold);
        std::vector<double> squares = {0.0, INF, std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::max()};
        if (std::isfinite(limit)) {
            double below = limit;
            double above = limit;
            for (int k = 0; k < 4; ++k) {
                squares.push_back(below);
                squares.push_back(above);
                below = std::nextafter(below, -INF);
                above = std::nextafter(above, INF);
            }
        }
        for (const double square : squares) {
            if (square < 0.0) {
                continue;  // a sum of squares is never negative
            }
            ASSERT_EQ(square > limit, std::sqrt(square) > threshold) << "square " << std::hexfloat << square;
        }
    }
}

TEST(CurveTracer, AChordOfExactlyTheThresholdDoesNotLiftThePen) {
    // y = 0, 3, 0 with step 4: chords of exactly 5; a threshold of 5 joins them, one ulp less does not.
    const CCompiledExpression y("3*abs(x-4)/(0-4)+3", "x");
    for (const double threshold : {5.0, std::nextafter(5.0, 0.0)}) {
        SCOPED_TRACE(threshold);
        CCountingSink sink;
        CCurveTracer(Explicit("", 0.0, 8.0, 4.0, threshold), y, y).Trace(SHEET, sink);
        EXPECT_EQ(sink.m_nMoves, threshold == 5.0 ? 1u : 3u);
    }
}

}  // namespace
