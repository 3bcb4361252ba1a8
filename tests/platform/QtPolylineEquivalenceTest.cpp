// The adapter leaves out points and segments that cannot be seen and batches the rest; these tests
// draw the same stream through it and through the plain path (every segment sent to the painter)
// and require the same pixels.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "ImageDeviceContext.h"

namespace {

// One call of a segment stream.
struct CStep {
    enum Kind { Move, Line, Pen } kind;
    std::int32_t x = 0;
    std::int32_t y = 0;
    CPen pen{};
};
using Stream = std::vector<CStep>;

// The sheet of these tests: 400 by 300 pixels at 96 dpi, inch mode, so logical x runs 0 to 417 and
// y 0 to -313.
constexpr int WIDTH = 400;
constexpr int HEIGHT = 300;

// A curve sampled far more densely than the pixels: most samples repeat the pixel before.
Stream DenseCurve() {
    Stream s{{CStep::Move, 0, -150}};
    for (int i = 0; i <= 200000; ++i) {
        const double t = i / 200000.0;
        s.push_back({CStep::Line, static_cast<std::int32_t>(t * 417),
                     static_cast<std::int32_t>(-156 + 120 * std::sin(t * 25) * std::cos(t * 3))});
    }
    return s;
}

// Distinct points all over the sheet and a little beyond: long runs that cross the polyline buffer's
// length many times.
Stream RandomWalk() {
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::int32_t> xs(-30, 450);
    std::uniform_int_distribution<std::int32_t> ys(-340, 20);
    Stream s{{CStep::Move, 200, -150}};
    for (int i = 0; i < 20000; ++i) {
        s.push_back({CStep::Line, xs(random), ys(random)});
    }
    return s;
}

// x^2-like curves leaving the sheet far above and coming back, runs wholly outside on every side,
// pen lifts in the far field and segments that cross the sheet from far away.
Stream FarOffRuns() {
    Stream s{{CStep::Move, -2000, -100}};
    for (int i = -2000; i <= 2400; i += 2) {
        const double x = (i - 200) / 100.0;
        s.push_back({CStep::Line, i, static_cast<std::int32_t>(-156 + 5000 * x * x * x)});
    }
    s.push_back({CStep::Move, -100000, -50});
    for (int i = 0; i < 5000; ++i) {
        s.push_back({CStep::Line, -100000 + i * 3, (i % 2) ? -40 : -60});  // left of the sheet
    }
    s.push_back({CStep::Line, 100000, -60});  // across the sheet
    for (int i = 0; i < 5000; ++i) {
        s.push_back({CStep::Line, 100000 - i, -200 + (i % 7)});  // right of it
    }
    s.push_back({CStep::Line, 200, 50000});    // up and away
    s.push_back({CStep::Line, 210, -50000});   // straight down through the sheet
    s.push_back({CStep::Line, 220, -900000});  // below
    s.push_back({CStep::Move, 300, 900000});
    s.push_back({CStep::Line, 310, 800000});
    s.push_back({CStep::Line, 320, -320});  // ends just below the bottom edge
    return s;
}

// Points at the ends of the 32-bit range mixed with points on the sheet.
Stream NearInt32Limits() {
    const std::int32_t big = INT32_MAX;
    const std::int32_t small = INT32_MIN;
    return {{CStep::Move, small, small},     {CStep::Line, big, big},       {CStep::Line, 100, -100},
            {CStep::Line, big, -150},        {CStep::Line, small, -151},    {CStep::Line, 200, big},
            {CStep::Line, 201, small},       {CStep::Line, 300, -200},      {CStep::Line, small, big},
            {CStep::Move, big, small},       {CStep::Line, big - 1, small}, {CStep::Line, 50, -50},
            {CStep::Line, small, small + 7}, {CStep::Move, 0, 0},           {CStep::Line, big, small},
            {CStep::Move, 417, -313},        {CStep::Line, small, big}};
}

// Runs that stay just outside an edge, closer than half the pen: their edge still shows.
Stream EdgeHugging() {
    Stream s;
    for (std::int32_t gap : {-2, 0, 1, 2, 3, 4, 6, 8, 12}) {
        s.push_back({CStep::Move, -gap, -20});
        for (int i = 0; i < 300; ++i) {
            s.push_back({CStep::Line, -gap - (i % 2), -20 - i});  // left edge
        }
        s.push_back({CStep::Move, 20, gap});
        for (int i = 0; i < 380; ++i) {
            s.push_back({CStep::Line, 20 + i, gap + (i % 2)});  // top edge
        }
        s.push_back({CStep::Move, 420 + gap, -20});
        s.push_back({CStep::Line, 420 + gap, -300});  // right edge
        s.push_back({CStep::Move, 20, -315 - gap});
        s.push_back({CStep::Line, 400, -315 - gap});  // bottom edge
    }
    return s;
}

// Short pieces with pen changes and lifts, as a sheet with several graphs and its ruler draws.
Stream PenChanges() {
    Stream s;
    const CPen pens[] = {{1, MakeRgb(0, 0, 0)}, {2, MakeRgb(200, 0, 0)}, {8, MakeRgb(0, 0, 200)}};
    for (int k = 0; k < 30; ++k) {
        s.push_back({CStep::Pen, 0, 0, pens[k % 3]});
        s.push_back({CStep::Move, 10 * k, -10});
        for (int i = 0; i < 50; ++i) {
            s.push_back({CStep::Line, 10 * k + i, -10 - (i * i) % 290});
            s.push_back({CStep::Line, 10 * k + i, -10 - (i * i) % 290});  // repeated at once
        }
    }
    return s;
}

struct CEquivalenceCase {
    std::string name;
    std::function<Stream()> stream;
    std::int32_t penWidth;  // logical; 0 keeps the stream's own pens
    bool bAntialiasing;
    double maxDrawnShare;  // the optimised path may draw at most this share of the plain one's points
};

// Draws stream; with bBlocks its segments go in PolylineTo calls of 1 to 97 points instead of LineTo.
QImage Render(const Stream& stream, std::int32_t penWidth, bool bAntialiasing, bool bOptimised,
              CQtDeviceContext::CStats& stats, bool bBlocks = false) {
    CImageDeviceContext dc(WIDTH, HEIGHT, 96, 96,
                           {.m_bAntialiasing = bAntialiasing, .m_bOptimised = bOptimised});
    dc.SetMapMode(MapMode::Inches);
    dc.FillSolidRect({0, 0, 417, -313}, MakeRgb(255, 255, 224));
    if (penWidth > 0) {
        dc.SelectPen({.width = penWidth, .color = MakeRgb(0, 0, 128)});
    }
    std::vector<CPoint> block;
    std::size_t blockSize = 1;
    const auto flush = [&] {
        if (!block.empty()) {
            dc.PolylineTo(block.data(), block.size());
            block.clear();
            blockSize = blockSize % 97 + 1;
        }
    };
    for (const CStep& step : stream) {
        if (step.kind != CStep::Line) {
            flush();
        }
        switch (step.kind) {
            case CStep::Move:
                dc.MoveTo(step.x, step.y);
                break;
            case CStep::Line:
                if (bBlocks) {
                    block.push_back({step.x, step.y});
                    if (block.size() == blockSize) {
                        flush();
                    }
                } else {
                    dc.LineTo(step.x, step.y);
                }
                break;
            case CStep::Pen:
                if (penWidth == 0) {
                    dc.SelectPen(step.pen);
                }
                break;
        }
    }
    flush();
    QImage picture = dc.Picture().copy();
    stats = dc.GetStats();
    return picture;
}

void PrintTo(const CEquivalenceCase& c, std::ostream* out) {
    *out << c.name;
}

class PolylineEquivalence : public ::testing::TestWithParam<CEquivalenceCase> {};

TEST_P(PolylineEquivalence, LeavesEveryVisiblePixelAsThePlainPathPaintsIt) {
    const CEquivalenceCase& c = GetParam();
    const Stream stream = c.stream();
    CQtDeviceContext::CStats optimised;
    CQtDeviceContext::CStats plain;
    const QImage fast = Render(stream, c.penWidth, c.bAntialiasing, true, optimised);
    const QImage reference = Render(stream, c.penWidth, c.bAntialiasing, false, plain);
    EXPECT_EQ(DifferingPixels(fast, reference), 0);
    // The stream must have painted something, and the optimised path must have saved work.
    CQtDeviceContext::CStats none;
    EXPECT_GT(DifferingPixels(reference, Render({}, c.penWidth, c.bAntialiasing, false, none)), 0);
    EXPECT_EQ(optimised.m_nSegmentsIn, plain.m_nSegmentsIn);
    EXPECT_LE(static_cast<double>(optimised.m_nPointsDrawn),
              c.maxDrawnShare * static_cast<double>(plain.m_nPointsDrawn) + 2);
    EXPECT_LE(optimised.m_nMostBuffered, CQtDeviceContext::POLYLINE_CHUNK);
    // The same stream in blocks of points paints the same.
    CQtDeviceContext::CStats blocks;
    EXPECT_EQ(DifferingPixels(Render(stream, c.penWidth, c.bAntialiasing, true, blocks, true), reference), 0);
    EXPECT_EQ(blocks.m_nSegmentsIn, plain.m_nSegmentsIn);
}

std::vector<CEquivalenceCase> Cases() {
    // With antialiasing, where a run is cut (a far-off piece, a full buffer) strokes that overlap
    // across the cut are blended twice, and Qt's coverage of a segment whose ends lie thousands of
    // pixels away depends by a few levels on the rest of its polyline: the far-reaching streams are
    // compared aliased (the sheet's way of drawing) or with a hairline only. A thick antialiased
    // random walk takes the plain path half a minute and is left out.
    struct CNamed {
        const char* name;
        Stream (*make)();
        double share;
        std::int32_t widestAntialiased;
    };
    const CNamed streams[] = {
        {"DenseCurve", DenseCurve, 0.05, 10},  {"RandomWalk", RandomWalk, 1.1, 1},
        {"FarOffRuns", FarOffRuns, 0.2, 0},    {"NearInt32Limits", NearInt32Limits, 1.5, 1},
        {"EdgeHugging", EdgeHugging, 1.0, 10}, {"PenChanges", PenChanges, 0.6, 10}};
    std::vector<CEquivalenceCase> cases;
    for (const CNamed& s : streams) {
        for (std::int32_t width : {1, 3, 10}) {
            for (bool aa : {false, true}) {
                if (aa && width > s.widestAntialiased) {
                    continue;
                }
                cases.push_back(
                    {std::string(s.name) + "Width" + std::to_string(width) + (aa ? "Antialiased" : ""),
                     s.make, width, aa, s.share});
            }
        }
        cases.push_back({std::string(s.name) + "OwnPens", s.make, 0, false, s.share});
        // Smoothing as the window draws by default: the stream's own pens, antialiased, exactly.
        cases.push_back({std::string(s.name) + "OwnPensAntialiased", s.make, 0, true, s.share});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Streams, PolylineEquivalence, ::testing::ValuesIn(Cases()), CCaseName{});

// The largest difference of one colour channel between two pictures of one size, and how many
// pixels differ at all.
struct CBlendDifference {
    int nLargest = 0;
    int nPixels = 0;
};
CBlendDifference BlendDifference(const QImage& a, const QImage& b) {
    CBlendDifference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int largest = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                          std::abs(qBlue(p) - qBlue(q))});
            d.nLargest = std::max(d.nLargest, largest);
            d.nPixels += largest > 0 ? 1 : 0;
        }
    }
    return d;
}

// Antialiased, the streams that reach far beyond the sheet or are cut into many runs are not
// pixel-identical to the plain path (strokes overlapping across a cut blend twice, the coverage of
// a segment thousands of pixels long shifts by a few levels); they stay within that.
TEST(PolylineEquivalenceAntialiased, FarReachingStreamsStayWithinTheBlend) {
    struct CNamed {
        const char* name;
        Stream (*make)();
        std::int32_t width;
    };
    for (const CNamed& s :
         {CNamed{"FarOffRuns", FarOffRuns, 3}, CNamed{"FarOffRuns", FarOffRuns, 10},
          CNamed{"NearInt32Limits", NearInt32Limits, 3}, CNamed{"NearInt32Limits", NearInt32Limits, 10}}) {
        SCOPED_TRACE(std::string(s.name) + " width " + std::to_string(s.width));
        const Stream stream = s.make();
        CQtDeviceContext::CStats optimised;
        CQtDeviceContext::CStats plain;
        CQtDeviceContext::CStats none;
        const QImage fast = Render(stream, s.width, true, true, optimised);
        const QImage reference = Render(stream, s.width, true, false, plain);
        EXPECT_GT(DifferingPixels(reference, Render({}, s.width, true, false, none)), 100);
        const CBlendDifference d = BlendDifference(fast, reference);
        // A quarter of the range at most, on a few dozen pixels of the joins across cuts.
        EXPECT_LE(d.nLargest, 64);
        EXPECT_LE(d.nPixels, 100);
    }
}

// A slow wave across the sheet, with long stretches along the pixel rows near its crests; with
// bBack it comes back the same way a unit lower in the same run, over what it drew.
Stream SlowWave(bool bBack) {
    Stream s{{CStep::Move, 0, -156}};
    for (int pass = 0; pass < (bBack ? 2 : 1); ++pass) {
        for (int i = 0; i <= 100000; ++i) {
            const double t = (pass == 0 ? i : 100000 - i) / 100000.0;
            s.push_back({CStep::Line, static_cast<std::int32_t>(t * 417),
                         static_cast<std::int32_t>(-156 + (pass == 0 ? 10 : -10) * std::sin(t * 20))});
        }
    }
    return s;
}

// A smoothed curve wider than a pixel is cut into short pieces for Qt's rasteriser, inside its
// straight stretches along the pixel rows, and still paints exactly what the whole run does; a
// run that comes back over its pieces is drawn whole.
TEST(PolylineEquivalenceAntialiased, ShortPiecesOfAWideCurvePaintTheWholeRun) {
    for (const bool bBack : {false, true}) {
        for (const std::int32_t width : {2, 3, 4, 5, 10}) {
            SCOPED_TRACE(std::to_string(width) + (bBack ? " there and back" : ""));
            const Stream stream = SlowWave(bBack);
            CQtDeviceContext::CStats optimised;
            CQtDeviceContext::CStats plain;
            const QImage fast = Render(stream, width, true, true, optimised);
            const QImage reference = Render(stream, width, true, false, plain);
            EXPECT_EQ(DifferingPixels(fast, reference), 0);
            EXPECT_EQ(plain.m_nPolylines, 1U);
            if (bBack) {
                EXPECT_EQ(optimised.m_nPolylines, 1U);
            } else if (width <= 3) {
                // Its level stretches are long enough to cut only for the narrow pens.
                EXPECT_GE(optimised.m_nPolylines, 2U);
            }
        }
    }
}

// Axes, ticks and straight pieces of a curve stay crisp when smoothed: an antialiased line along
// the pixel grid fills whole pixels, the very ones the aliased line fills, at every pen width.
TEST(PolylineEquivalenceAntialiased, LinesAlongTheGridFillTheAliasedPixels) {
    for (const std::int32_t width : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(width);
        QImage pictures[2];
        for (const bool bAntialiasing : {false, true}) {
            CImageDeviceContext dc(WIDTH, HEIGHT, 96, 96, {.m_bAntialiasing = bAntialiasing});
            dc.SelectPen({.width = width, .color = MakeRgb(0, 0, 0)});
            dc.MoveTo(-50, 40);
            dc.LineTo(WIDTH + 50, 40);
            dc.MoveTo(61, -50);
            dc.LineTo(61, HEIGHT + 50);
            pictures[bAntialiasing ? 1 : 0] = dc.Picture().copy();
        }
        EXPECT_EQ(DifferingPixels(pictures[0], pictures[1]), 0);
        EXPECT_EQ(pictures[1].pixel(10, 40), qRgb(0, 0, 0));
    }
}

TEST(QtDeviceContextBuffer, StaysBoundedHoweverLongTheRun) {
    CImageDeviceContext dc(WIDTH, HEIGHT, 96, 96);
    dc.SetMapMode(MapMode::Inches);
    dc.MoveTo(0, 0);
    // Neighbouring points a pixel or a few apart that seldom line up, so little is left out.
    for (int i = 0; i < 1000000; ++i) {
        dc.LineTo(100 + (i % 200), -100 - (i * i) % 7);
    }
    const CQtDeviceContext::CStats stats = dc.GetStats();
    EXPECT_EQ(stats.m_nSegmentsIn, 1000000U);
    // About 3.5 million pixels of ink, drawn in pieces of at most 4096 points or pixels.
    EXPECT_LE(stats.m_nMostBuffered, CQtDeviceContext::POLYLINE_CHUNK);
    EXPECT_GT(stats.m_nMostBuffered, 500U);
    EXPECT_GE(stats.m_nPolylines, 800U);
}

}  // namespace
