// The cells of kept samples: a redraw from them sends the device the calls that mapping every sample
// sends, on every whole-unit origin, also where sums cross zero, land on whole numbers or a hair off
// them, or lie far off the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "CaseName.h"
#include "platform/RecordingDeviceContext.h"
#include "view/CurveTracer.h"
#include "view/DeviceTraceSink.h"
#include "view/LogicalBox.h"
#include "view/SampleCells.h"
#include "view/TracedSamples.h"

namespace {

// Coordinates that test the rule of the cells at a zoom of 1: whole numbers, a hair either side of
// them, halves, signed zeros, tiny and far-off values, in repeated stretches like a dense curve's.
std::vector<double> Coordinates(std::mt19937_64& random, std::size_t count) {
    std::uniform_int_distribution<int> whole(-420, 420);
    std::uniform_int_distribution<int> kind(0, 11);
    std::uniform_int_distribution<int> repeat(1, 40);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    std::uniform_int_distribution<int> walk(-2, 2);
    std::vector<double> values;
    double n = 0.0;
    while (values.size() < count) {
        // Mostly the same whole number or a neighbour, so that a stretch a hair off a whole number
        // follows one inside the same unit; now and then a jump.
        const int move = walk(random);
        n = move == 2 ? whole(random) : std::clamp(n + move, -420.0, 420.0);
        double v = 0.0;
        switch (kind(random)) {
            case 0:
                v = n;
                break;
            case 1:
                v = n + 1e-13;
                break;
            case 2:
                v = n - 1e-13;
                break;
            case 3:
                v = n + 1e-7;
                break;
            case 4:
                v = std::nextafter(n, 1e9);
                break;
            case 5:
                v = std::nextafter(n, -1e9);
                break;
            case 6:
                v = n + 0.5;
                break;
            case 7:
                v = fraction(random) < 0.5 ? 0.0 : -0.0;
                break;
            case 8:
                v = fraction(random) < 0.5 ? -1e-300 : 1e-300;
                break;
            case 9:
                v = fraction(random) < 0.5 ? 5e9 : -3e15;
                break;
            default:
                v = n + fraction(random);
                break;
        }
        const int times = repeat(random);
        for (int i = 0; i < times && values.size() < count; ++i) {
            values.push_back(v);
        }
    }
    return values;
}

// Prepares the cells of samples for zoom as two drawings in a row at that zoom do.
bool MakeCells(CTracedSamples& samples, double zoom) {
    samples.m_cells.Prepare(samples, zoom, SIZE_MAX);
    return samples.m_cells.Prepare(samples, zoom, SIZE_MAX);
}

std::vector<CRecordingDeviceContext::CEvent> Drawn(const CTracedSamples& samples,
                                                   const CSheetMapping& mapping) {
    CRecordingDeviceContext dc;
    const CLogicalBox box = CLogicalBox::ForLines(mapping.Sheet(), 2);
    CDeviceTraceSink sink(dc, box);
    CCurveTracer::Draw(samples, mapping, sink);
    return dc.Events();
}

struct CellCase {
    std::string name;
    bool pairs;
    double zoom;
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class SampleCellsTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(SampleCellsTest, EveryOriginDrawsWhatMappingEverySampleDraws) {
    const CellCase& c = GetParam();
    std::mt19937_64 random(20261222);
    CTracedSamples samples;
    samples.m_bPairs = c.pairs;
    samples.m_dStep = 0.25 / c.zoom;
    samples.m_dEnd = HUGE_VAL;  // no end value among the samples: x is the plain repeated addition
    const std::size_t points = 6000;
    const std::vector<double> xs = Coordinates(random, points);
    const std::vector<double> ys = Coordinates(random, points);
    for (std::size_t i = 0; i < points; ++i) {
        if (i % 1500 == 0) {
            samples.m_aRunStarts.push_back(static_cast<std::uint32_t>(i));
            samples.m_aRunStartX.push_back(xs[i] / c.zoom);
        }
        if (c.pairs) {
            samples.m_aValues.push_back(xs[i] / c.zoom);
        }
        samples.m_aValues.push_back(ys[i] / c.zoom);
    }
    CTracedSamples plain = samples;
    ASSERT_TRUE(MakeCells(samples, c.zoom));
    ASSERT_FALSE(plain.m_cells.ReadyFor(c.zoom));
    EXPECT_LT(samples.m_cells.Bytes(), points * sizeof(CSampleCell) / 4);

    // Origins left and right of, and across, the sheet and the box around it, in both directions.
    std::size_t lines = 0;
    for (std::int32_t ox = -330; ox <= 330; ox += 11) {
        for (std::int32_t oy = -260; oy <= 260; oy += 13) {
            SCOPED_TRACE("offset " + std::to_string(ox) + ", " + std::to_string(oy));
            const CSheetMapping mapping({0, 0, 200, -150}, {ox, oy}, c.zoom, true);
            const auto expected = Drawn(plain, mapping);
            const auto drawn = Drawn(samples, mapping);
            ASSERT_EQ(expected.size(), drawn.size());
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                ASSERT_EQ(expected[i].call, drawn[i].call) << "call " << i;
                ASSERT_EQ(expected[i].point, drawn[i].point) << "call " << i;
                lines += drawn[i].call == CRecordingDeviceContext::Call::LineTo ? 1u : 0u;
            }
        }
    }
    EXPECT_GT(lines, 100000u);
}

INSTANTIATE_TEST_SUITE_P(Cells, SampleCellsTest,
                         ::testing::Values(CellCase{"PairsAtZoomOne", true, 1.0},
                                           CellCase{"PairsAtZoomHundred", true, 100.0},
                                           CellCase{"ExplicitAtZoomOne", false, 1.0},
                                           CellCase{"ExplicitAtZoomThird", false, 1.0 / 3.0}),
                         CCaseName{});

// 3 less one unit in the last place lies in the unit of 2.5, but 2 + it rounds up to 5: the cell of
// 2.5 must not take it.
TEST(SampleCells, AHairBelowAWholeNumberIsMappedOnItsOwn) {
    CTracedSamples samples;
    samples.m_bPairs = true;
    samples.m_aRunStarts = {0};
    const double below = std::nextafter(3.0, 0.0);
    // Long stretches, so that the cells pay.
    for (const double x : {2.5, 2.75, below, 2.5, -2.5, -2.25, -below, -2.5}) {
        for (int i = 0; i < 20; ++i) {
            samples.m_aValues.push_back(x);
            samples.m_aValues.push_back(x);
        }
    }
    CTracedSamples plain = samples;
    ASSERT_TRUE(MakeCells(samples, 1.0));
    for (std::int32_t ox = -160; ox <= 160; ++ox) {
        SCOPED_TRACE(ox);
        const CSheetMapping mapping({0, 0, 200, -150}, {ox, -ox}, 1.0, true);
        const auto expected = Drawn(plain, mapping);
        const auto drawn = Drawn(samples, mapping);
        ASSERT_EQ(expected.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            ASSERT_EQ(expected[i].point, drawn[i].point) << "call " << i;
        }
    }
}

TEST(SampleCells, AreMadeAtTheSecondDrawingAtOneZoomAndDroppedAtAnother) {
    CTracedSamples samples;
    samples.m_bPairs = true;
    samples.m_aRunStarts = {0};
    for (int i = 0; i < 1000; ++i) {
        samples.m_aValues.push_back(i / 1000.0 + 0.0005);
        samples.m_aValues.push_back(0.5);
    }
    EXPECT_FALSE(samples.m_cells.Prepare(samples, 100.0, SIZE_MAX));
    EXPECT_FALSE(samples.m_cells.ReadyFor(100.0));
    EXPECT_TRUE(samples.m_cells.Prepare(samples, 100.0, SIZE_MAX));
    EXPECT_TRUE(samples.m_cells.ReadyFor(100.0));
    EXPECT_FALSE(samples.m_cells.ReadyFor(125.0));
    EXPECT_GT(samples.m_cells.Bytes(), 0u);
    // Ten points to a unit: about a hundred cells.
    EXPECT_LE(samples.m_cells.RunCellCount(0), 110u);
    EXPECT_FALSE(samples.m_cells.Prepare(samples, 125.0, SIZE_MAX));
    EXPECT_EQ(samples.m_cells.Bytes(), 0u);
    // Not within the bytes allowed: not made, and not tried again at that zoom.
    EXPECT_FALSE(samples.m_cells.Prepare(samples, 125.0, 16));
    EXPECT_FALSE(samples.m_cells.Prepare(samples, 125.0, SIZE_MAX));
}

TEST(SampleCells, AreGivenUpWhereTheCurveChangesCellAtMostPoints) {
    CTracedSamples samples;
    samples.m_bPairs = false;
    samples.m_dStep = 1.0;
    samples.m_aRunStarts = {0};
    samples.m_aRunStartX = {0.0};
    for (int i = 0; i < 1000; ++i) {
        samples.m_aValues.push_back(i % 2 == 0 ? 3.5 : -3.5);
    }
    EXPECT_FALSE(samples.m_cells.Prepare(samples, 1.0, SIZE_MAX));
    EXPECT_FALSE(samples.m_cells.Prepare(samples, 1.0, SIZE_MAX));
    EXPECT_EQ(samples.m_cells.Bytes(), 0u);
}

}  // namespace
