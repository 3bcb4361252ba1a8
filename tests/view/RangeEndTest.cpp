// The ends of a graph's range: a sum that rounds past the end value is taken at the end value and is
// the last sample, for every kind, traced onto a sheet or kept and drawn again; the samples before it
// are those of plain repeated addition, to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "CaseName.h"
#include "GraphRecords.h"
#include "LiteralSamples.h"
#include "TraceRecorder.h"
#include "view/SheetDrawing.h"
#include "view/SheetMapping.h"

namespace {

// A sheet whose origin is 0 and whose zoom is a power of two so large that every sample maps to a
// whole number exactly: dividing a point by the zoom gives back its graph coordinates to the bit.
const double ZOOM = std::ldexp(1.0, 1000);
const CSheetMapping EXACT_SHEET({0, 0, 0, 0}, {0, 0}, ZOOM, true);

struct RangeCase {
    std::string name;
    double start;
    double end;
    double step;
    std::size_t samples;
    double last;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

// The graph coordinates of every point a drawing sent, in order.
std::vector<CTraceRecorder::Point> PointsOf(const CTraceRecorder& recorder) {
    std::vector<CTraceRecorder::Point> points;
    for (const auto& polyline : recorder.Polylines()) {
        for (const auto& [x, y] : polyline) {
            points.emplace_back(x / ZOOM, y / ZOOM);
        }
    }
    return points;
}

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

class RangeEndTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeEndTest, LastSampleIsTheEndValueWhereTheAdditionRoundsPastIt) {
    const RangeCase& c = GetParam();
    const std::vector<double> expected = LiteralSamples(c.start, c.end, c.step);
    ASSERT_EQ(expected.size(), c.samples);
    EXPECT_EQ(Bits(expected.back()), Bits(c.last));
    // Every sample but the last is the plain sum of the steps before it.
    double added = c.start;
    for (std::size_t k = 0; k + 1 < expected.size(); ++k) {
        EXPECT_EQ(Bits(expected[k]), Bits(added)) << "sample " << k;
        added += c.step;
    }

    const CGraph graphs[] = {Explicit("x", c.start, c.end, c.step, 1e300),
                             Parametric("t", "t", c.start, c.end, c.step),
                             Polar("1", c.start, c.end, c.step)};
    for (const CGraph& graph : graphs) {
        for (const bool bKept : {false, true}) {
            SCOPED_TRACE("kind " + std::to_string(graph.m_nKind) + (bKept ? ", kept and drawn" : ", traced"));
            CSheetDrawing drawing;
            if (!bKept) {
                drawing.Samples().SetBudget(0);
            }
            CTraceRecorder recorder;
            const CTraceResult result = drawing.DrawGraph(graph, recorder, EXACT_SHEET);
            EXPECT_EQ(result.m_nSamples, c.samples);
            EXPECT_EQ(result.m_nOutcome, TraceOutcome::Complete);
            const std::vector<CTraceRecorder::Point> points = PointsOf(recorder);
            ASSERT_EQ(points.size(), expected.size());
            for (std::size_t k = 0; k < points.size(); ++k) {
                const double t = expected[k];
                const CTraceRecorder::Point point = graph.m_nKind == GK_POLAR
                                                        ? CTraceRecorder::Point(std::cos(t), std::sin(t))
                                                        : CTraceRecorder::Point(t, t);
                EXPECT_EQ(Bits(points[k].first), Bits(point.first)) << "sample " << k;
                EXPECT_EQ(Bits(points[k].second), Bits(point.second)) << "sample " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RangeEndTest,
                         ::testing::Values(
                             // 2.900000000000003 + 0.1 gives 3.0000000000000027
                             RangeCase{"DefaultGraph", -3.0, 3.0, 0.1, 61, 3.0},
                             RangeCase{"MinusFourToFour", -4.0, 4.0, 0.1, 81, 4.0},
                             RangeCase{"MinusTwoToTwo", -2.0, 2.0, 0.1, 41, 2.0},
                             RangeCase{"MinusOneToOneByAHalfTenth", -1.0, 1.0, 0.05, 41, 1.0},
                             RangeCase{"NegativeEnd", -3.0, -1.0, 0.1, 21, -1.0},
                             // The addition lands on the end value itself.
                             RangeCase{"LandsExactly", 0.0, 1.0, 0.5, 3, 1.0},
                             // 0.8 + 0.3 passes 1 by a third of the step: a step, not a rounding.
                             RangeCase{"StopsShortByDesign", -1.0, 1.0, 0.3, 7, 0.8000000000000000444},
                             RangeCase{"OneSample", 2.0, 2.0, 0.1, 1, 2.0}),
                         CCaseName{});

TEST(RangeEnd, StartAboveTheEndDrawsNothing) {
    // Even a start above the end by less than a thousandth of the step: it is the first sample.
    for (const double start : {1.0, std::nextafter(0.0, 1.0)}) {
        SCOPED_TRACE(start);
        for (const CGraph& graph : {Explicit("x", start, 0.0, 0.1), Parametric("t", "t", start, 0.0, 0.1),
                                    Polar("1", start, 0.0, 0.1)}) {
            CSheetDrawing drawing;
            CTraceRecorder recorder;
            const CTraceResult result = drawing.DrawGraph(graph, recorder, EXACT_SHEET);
            EXPECT_EQ(result.m_nSamples, 0u);
            EXPECT_TRUE(recorder.Polylines().empty());
        }
    }
}

}  // namespace
