// The samples kept between drawings: a redraw from them is the drawing that tracing gives, call for
// call, on every sheet; the cache stays within its budget; one drawing does a bounded amount of work.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GraphRecords.h"
#include "SameEvents.h"
#include "TraceRecorder.h"
#include "document/KurvexDoc.h"
#include "engine/Checker.h"
#include "engine/CompiledExpression.h"
#include "platform/CollectingMessageSink.h"
#include "platform/RecordingDeviceContext.h"
#include "view/CurveTracer.h"
#include "view/DrawingBudget.h"
#include "view/SampleCache.h"
#include "view/SheetDrawing.h"
#include "view/TracedSamples.h"

namespace {

// Graphs with what changes a trace: gaps where the evaluator fails, breaks of the chord test, runs
// far off the sheet and beyond 32 bits, all three kinds, a refused text, a step that cannot advance,
// ranges whose additions round past the end value (the last sample is taken at it), ranges far
// wider than the sheet.
std::vector<CGraph> Graphs() {
    return {Explicit("1/x", -1, 1, 0.3),
            Explicit("x", -3, 3, 0.1),
            Explicit("x*x", -3, -1, 0.1),
            Explicit("ln(x)", -2, 2, 0.01),
            Explicit("tg(x)", -5, 5, 0.001),
            Explicit("sin(x)*cos(x)+x^2", -3, 3, 0.0001),
            Explicit("x^3*1000", -50, 50, 0.01, 1e300),
            Explicit("x+", 0, 1, 0.25),
            Explicit("x", 0, 1, 0.0),
            // Far off both sides of the sheet, whole and in runs between breaks.
            Explicit("sin(x)*x", -60, 60, 0.001, 1e300),
            Explicit("1/sin(x)", -50, 50, 0.0013),
            Polar("1+sin(3*a)", 0, 6.3, 0.001),
            Parametric("cos(t)*10000000", "sin(t)*10000000", 0, 6.3, 0.01),
            Parametric("t", "sqrt(t)", -1, 4, 0.01)};
}

CKurvexDoc Document() {
    CKurvexDoc doc;
    doc.m_bAxes = false;
    std::int32_t i = 0;
    for (const CGraph& graph : Graphs()) {
        doc.m_graphs.SetAtGrow(i++, graph);
    }
    return doc;
}

// One sheet: the document's unit, zoom and drag offset, the device's resolution.
struct SheetCase {
    std::string name;
    double zoom;
    std::int32_t offsetX;
    std::int32_t offsetY;
    bool inches;
    double dpi;
};

void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.name;
}

// The bits of a double: -0 and 0 differ, and NaN equals itself.
std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

class CachedDrawingTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(CachedDrawingTest, RedrawFromKeptSamplesIsTheTracedDrawing) {
    const SheetCase& c = GetParam();
    CKurvexDoc doc = Document();
    doc.m_bInches = c.inches;

    // A drawing that keeps nothing traces every graph onto the sheet, as every drawing once did.
    CSheetDrawing tracing;
    tracing.Samples().SetBudget(0);
    // One that has kept the samples from a drawing at another zoom and offset only maps them.
    CSheetDrawing keeping;
    CKurvexDoc before = doc;
    before.m_dZoom = 250.0;
    before.m_nOffsetX = 77;
    CRecordingDeviceContext first(c.dpi, c.dpi);
    keeping.OnDraw(first, before, 800, 600);
    ASSERT_GT(keeping.Samples().Size(), 0u);

    doc.m_dZoom = c.zoom;
    doc.m_nOffsetX = c.offsetX;
    doc.m_nOffsetY = c.offsetY;
    for (std::int32_t shown = 0; shown < doc.m_graphs.GetSize(); ++shown) {
        SCOPED_TRACE(shown);
        doc.m_bShowAll = false;
        doc.m_nCurrent = shown;
        CRecordingDeviceContext traced(c.dpi, c.dpi);
        CRecordingDeviceContext mapped(c.dpi, c.dpi);
        tracing.OnDraw(traced, doc, 800, 600);
        keeping.OnDraw(mapped, doc, 800, 600);
        EXPECT_TRUE(SameEvents(traced, mapped));
        EXPECT_EQ(tracing.m_bBroken, keeping.m_bBroken);
        EXPECT_EQ(Bits(tracing.m_dIntegral), Bits(keeping.m_dIntegral));
        EXPECT_EQ(Bits(tracing.m_dArea), Bits(keeping.m_dArea));
    }
    EXPECT_EQ(tracing.Samples().Size(), 0u);
    EXPECT_EQ(tracing.TakeMessages(), keeping.TakeMessages());
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, CachedDrawingTest,
    ::testing::Values(SheetCase{"Zoom100", 100.0, 0, 0, true, 96.0},
                      SheetCase{"Dragged", 100.0, 13, -7, true, 96.0},
                      SheetCase{"DraggedFarAway", 37.5, 100000, 5, true, 96.0},
                      SheetCase{"Centimetres", 100.0, -40, 30, false, 96.0},
                      SheetCase{"Printer", 100.0, 5, 5, true, 600.0},
                      SheetCase{"ZoomOfABillion", 1e9, 0, 0, true, 96.0},
                      SheetCase{"ZoomOfAMillionth", 1e-6, 3, 3, true, 96.0},
                      SheetCase{"NegativeZoom", -50.0, 0, 0, true, 96.0},
                      SheetCase{"ZoomBeyondEveryPoint", 1e300, 0, 0, true, 96.0},
                      SheetCase{"InfiniteZoom", HUGE_VAL, 0, 0, true, 96.0},
                      SheetCase{"ZoomNotANumber", std::nan(""), 0, 0, true, 96.0}),
    [](const ::testing::TestParamInfo<SheetCase>& row) { return row.param.name; });

// A drag redraws from the cells of the samples at its zoom, made at the second drawing in a row at
// that zoom: every step of the drag, near and far, is the traced drawing.
TEST_P(CachedDrawingTest, DragRedrawsFromCellsAreTheTracedDrawing) {
    const SheetCase& c = GetParam();
    CKurvexDoc doc = Document();
    doc.m_bInches = c.inches;
    doc.m_dZoom = c.zoom;
    doc.m_nOffsetX = c.offsetX;
    doc.m_nOffsetY = c.offsetY;
    CSheetDrawing tracing;
    tracing.Samples().SetBudget(0);
    CSheetDrawing keeping;
    CRecordingDeviceContext first(c.dpi, c.dpi);
    keeping.OnDraw(first, doc, 800, 600);
    const std::size_t samplesOnly = keeping.Samples().Bytes();
    const std::int32_t steps[][2] = {{1, 0}, {0, 1}, {-3, 2}, {397, -301}, {-800, 610}, {-1, -1}, {5000, 0}};
    for (const auto& step : steps) {
        doc.m_nOffsetX += step[0];
        doc.m_nOffsetY += step[1];
        SCOPED_TRACE("offset " + std::to_string(doc.m_nOffsetX) + ", " + std::to_string(doc.m_nOffsetY));
        CRecordingDeviceContext traced(c.dpi, c.dpi);
        CRecordingDeviceContext mapped(c.dpi, c.dpi);
        tracing.OnDraw(traced, doc, 800, 600);
        keeping.OnDraw(mapped, doc, 800, 600);
        EXPECT_TRUE(SameEvents(traced, mapped));
        EXPECT_EQ(tracing.m_bBroken, keeping.m_bBroken);
        EXPECT_EQ(Bits(tracing.m_dIntegral), Bits(keeping.m_dIntegral));
        EXPECT_EQ(Bits(tracing.m_dArea), Bits(keeping.m_dArea));
    }
    if (std::isfinite(c.zoom)) {
        EXPECT_GT(keeping.Samples().Bytes(), samplesOnly) << "no cells were made";
    }
    EXPECT_LE(keeping.Samples().Bytes(), keeping.Samples().Budget());
}

// The tracer itself: samples kept without a sheet and mapped onto one give the polylines of tracing
// onto it, to the bit, through any sink.
TEST(TracedSamples, MappedSamplesAreTheTrace) {
    const std::vector<CSheetMapping> sheets = {{{0, 0, 800, -600}, {0, 0}, 100.0, true},
                                               {{0, 0, 833, -625}, {-17, 29}, 1e9, true},
                                               {{0, 0, 2032, -1524}, {5, 5}, 3.3e-7, false}};
    for (const CGraph& graph : Graphs()) {
        SCOPED_TRACE(graph.m_strExpr + graph.m_strExprR + graph.m_strExprX);
        const std::string variable = graph.m_nKind == GK_EXPLICIT ? "x" : graph.m_nKind == GK_POLAR ? "a" : "t";
        const CCompiledExpression first(graph.m_nKind == GK_EXPLICIT ? graph.m_strExpr
                                        : graph.m_nKind == GK_POLAR  ? graph.m_strExprR
                                                                     : graph.m_strExprX,
                                        variable);
        const CCompiledExpression second(graph.m_strExprY, variable);
        const CCurveTracer tracer(graph, first, second);
        CTracedSamples samples;
        const CTraceResult kept = tracer.Trace(samples);
        for (const CSheetMapping& sheet : sheets) {
            CTraceRecorder traced;
            CTraceRecorder mapped;
            const CTraceResult result = tracer.Trace(sheet, traced);
            CCurveTracer::Draw(samples, sheet, mapped);
            ASSERT_EQ(traced.Polylines().size(), mapped.Polylines().size());
            for (std::size_t i = 0; i < traced.Polylines().size(); ++i) {
                ASSERT_EQ(traced.Polylines()[i].size(), mapped.Polylines()[i].size());
                for (std::size_t k = 0; k < traced.Polylines()[i].size(); ++k) {
                    EXPECT_EQ(Bits(traced.Polylines()[i][k].first), Bits(mapped.Polylines()[i][k].first));
                    EXPECT_EQ(Bits(traced.Polylines()[i][k].second), Bits(mapped.Polylines()[i][k].second));
                }
            }
            EXPECT_EQ(result.m_bBroken, kept.m_bBroken);
            EXPECT_EQ(Bits(result.m_dIntegral), Bits(kept.m_dIntegral));
            EXPECT_EQ(Bits(result.m_dArea), Bits(kept.m_dArea));
            EXPECT_EQ(result.m_nSamples, kept.m_nSamples);
            EXPECT_EQ(result.m_nOutcome, kept.m_nOutcome);
        }
    }
}

TEST(TracedSamples, AnExplicitGraphKeepsEightBytesASample) {
    const CGraph graph = Explicit("x^2", -3, 3, 0.0001);
    const CCompiledExpression y("x^2", "x");
    CTracedSamples samples;
    EXPECT_EQ(CCurveTracer(graph, y, y).Trace(samples).m_nSamples, 60001u);
    EXPECT_FALSE(samples.m_bPairs);
    EXPECT_EQ(samples.PointCount(), 60001u);
    EXPECT_LE(samples.Bytes(), 60001u * sizeof(double) + 1024u);
}

CTracedSamples SamplesOfBytes(std::size_t values) {
    CTracedSamples samples;
    samples.m_aValues.assign(values, 1.0);
    return samples;
}

TEST(SampleCache, DropsTheLeastRecentlyUsedToStayWithinItsBudget) {
    const std::size_t entry = SamplesOfBytes(1000).Bytes() + 1;  // the samples and a one-letter key
    CSampleCache cache(3 * entry);
    cache.Keep("a", SamplesOfBytes(1000));
    cache.Keep("b", SamplesOfBytes(1000));
    cache.Keep("c", SamplesOfBytes(1000));
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_NE(cache.Find("a", 0), nullptr);  // a is now used more recently than b
    cache.Keep("d", SamplesOfBytes(1000));
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_LE(cache.Bytes(), cache.Budget());
    EXPECT_EQ(cache.Find("b", 0), nullptr);
    EXPECT_NE(cache.Find("a", 0), nullptr);
    EXPECT_NE(cache.Find("c", 0), nullptr);
    EXPECT_NE(cache.Find("d", 0), nullptr);
    // Larger than the whole budget: not kept, and nothing else is dropped for it.
    cache.Keep("e", SamplesOfBytes(4000));
    EXPECT_EQ(cache.Find("e", 0), nullptr);
    EXPECT_EQ(cache.Size(), 3u);
    cache.SetBudget(entry);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_NE(cache.Find("d", 0), nullptr);
}

TEST(SampleCache, GivesTheStorageOfSamplesItGaveUpToTheNextTrace) {
    CSampleCache cache;
    CTracedSamples large = SamplesOfBytes(5000);
    const double* storage = large.m_aValues.data();
    cache.Keep("a", std::move(large));
    cache.Keep("b", SamplesOfBytes(1000));
    cache.Keep("c", SamplesOfBytes(3000));
    const std::size_t kept = cache.Bytes();
    cache.KeepOnly({"b"});
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_NE(cache.Find("b", 0), nullptr);
    EXPECT_EQ(cache.Find("a", 0), nullptr);
    // The largest storage given up stays, counted, for the next trace; the rest is freed.
    EXPECT_EQ(cache.Bytes(), SamplesOfBytes(1000).Bytes() + 1 + 5000 * sizeof(double));
    EXPECT_LT(cache.Bytes(), kept);
    EXPECT_TRUE(cache.TakeStorage(6000).empty());  // too small: a new trace allocates its own
    const std::vector<double> reused = cache.TakeStorage(4000);
    EXPECT_EQ(reused.data(), storage);
    EXPECT_TRUE(reused.empty());
    EXPECT_EQ(cache.Bytes(), SamplesOfBytes(1000).Bytes() + 1);
    // A budget with no room for the spare drops it before any entry.
    cache.Keep("d", SamplesOfBytes(2000));
    cache.KeepOnly({"b"});
    cache.SetBudget(cache.Bytes() - 1);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Bytes(), SamplesOfBytes(1000).Bytes() + 1);
}

TEST(SampleCache, ADrawingMadeOnceKeepsNothingAndDrawsWhatAKeepingDrawingDraws) {
    // Export, printing and kurvex-cli trace draw once: every sample goes straight to the device.
    CKurvexDoc doc = Document();
    doc.m_graphs.SetAtGrow(doc.m_graphs.GetSize(), Explicit("sin(x)*x", -600, 600, 0.0001));
    CSheetDrawing once(CSheetDrawing::ONE_DRAWING);
    CSheetDrawing keeping;
    CRecordingDeviceContext drawnOnce(96.0, 96.0);
    CRecordingDeviceContext drawnKeeping(96.0, 96.0);
    once.OnDraw(drawnOnce, doc, 800, 600);
    keeping.OnDraw(drawnKeeping, doc, 800, 600);
    EXPECT_EQ(once.Samples().Bytes(), 0u);
    EXPECT_EQ(once.Samples().Size(), 0u);
    EXPECT_GT(keeping.Samples().Bytes(), 12'000'000u * sizeof(double));
    EXPECT_TRUE(SameEvents(drawnOnce, drawnKeeping));
    EXPECT_EQ(Bits(once.m_dIntegral), Bits(keeping.m_dIntegral));
    EXPECT_EQ(once.m_bBroken, keeping.m_bBroken);
    EXPECT_EQ(once.TakeMessages(), keeping.TakeMessages());
}

TEST(SampleCache, TheSamplesOfAChangedGraphLeaveTheirStorageToItsNewTrace) {
    CKurvexDoc doc;
    doc.m_graphs.SetAtGrow(0, Explicit("sin(x)", -100, 100, 0.0001));
    doc.m_graphs.SetAtGrow(1, Explicit("x", -1, 1, 0.1));
    CSheetDrawing drawing;
    CRecordingDeviceContext first(96.0, 96.0);
    drawing.OnDraw(first, doc, 800, 600);
    const std::size_t bytes = drawing.Samples().Bytes();
    doc.m_graphs.ElementAt(0).m_strExpr = "cos(x)";
    doc.m_dZoom = 150.0;  // another zoom, so that the line's kept samples get no cells
    CRecordingDeviceContext second(96.0, 96.0);
    drawing.OnDraw(second, doc, 800, 600);
    // The sine's samples are given up and the cosine's trace takes their storage: the same bytes,
    // no more, and the cosine drawn as a drawing of its own draws it.
    EXPECT_EQ(drawing.Samples().Size(), 2u);
    EXPECT_EQ(drawing.Samples().Bytes(), bytes);
    CSheetDrawing fresh;
    CRecordingDeviceContext expected(96.0, 96.0);
    fresh.OnDraw(expected, doc, 800, 600);
    EXPECT_TRUE(SameEvents(second, expected));
}

// The cells of a drag are made only in the room the budget has left: they never drop the samples of
// another graph, which the next drawing would have to trace again.
TEST(SampleCache, CellsNeverDropAnotherGraphsSamples) {
    const CCompiledExpression y("sin(x)", "x");
    const auto traced = [&](double start) {
        CTracedSamples samples;
        CCurveTracer(Explicit("sin(x)", start, start + 10, 0.00123), y, y).Trace(samples);
        return samples;
    };
    CTracedSamples a = traced(0);
    const std::size_t cells = CSampleCells::MostBytes(a);
    const std::size_t bytes = a.Bytes() + traced(100).Bytes() + 2;
    CSampleCache cache(bytes + cells / 2);
    cache.Keep("a", std::move(a));
    cache.Keep("b", traced(100));
    for (int redraw = 0; redraw < 3; ++redraw) {
        ASSERT_NE(cache.FindForDrawing("a", CCurveTracer::MAX_SAMPLES, 100.0), nullptr);
    }
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_NE(cache.Find("b", CCurveTracer::MAX_SAMPLES), nullptr);
    EXPECT_FALSE(cache.Find("a", CCurveTracer::MAX_SAMPLES)->m_cells.ReadyFor(100.0));
    // With the room, the same drawings make them.
    CSampleCache roomy(bytes + 2 * cells);
    roomy.Keep("a", traced(0));
    roomy.Keep("b", traced(100));
    for (int redraw = 0; redraw < 3; ++redraw) {
        ASSERT_NE(roomy.FindForDrawing("a", CCurveTracer::MAX_SAMPLES, 100.0), nullptr);
    }
    EXPECT_EQ(roomy.Size(), 2u);
    EXPECT_TRUE(roomy.Find("a", CCurveTracer::MAX_SAMPLES)->m_cells.ReadyFor(100.0));
}

// One drawing makes a drag's cells for at most MAX_CELL_POINTS points, so the first move of a drag
// over a large document stays short: the cells of the rest come with the next moves, and every move
// draws what tracing draws.
TEST(SampleCache, ADragMakesTheCellsOfALargeDrawingAPartAtATime) {
    CKurvexDoc doc;
    doc.m_bAxes = false;
    for (std::int32_t i = 0; i < 2; ++i) {
        doc.m_graphs.SetAtGrow(i, Explicit("sin(x)+" + std::to_string(i), -1500, 1500, 0.00123));
    }
    ASSERT_GT(2 * CCurveTracer::EstimatedSamples(doc.m_graphs.ElementAt(0), CCurveTracer::MAX_SAMPLES),
              CDrawingBudget::MAX_CELL_POINTS);
    CSheetDrawing tracing(CSheetDrawing::ONE_DRAWING);
    CSheetDrawing keeping;
    CRecordingDeviceContext first(96.0, 96.0);
    keeping.OnDraw(first, doc, 800, 600);
    std::vector<std::size_t> bytes = {keeping.Samples().Bytes()};
    for (int move = 0; move < 3; ++move) {
        SCOPED_TRACE(move);
        doc.m_nOffsetX += 3;
        CRecordingDeviceContext traced(96.0, 96.0);
        CRecordingDeviceContext mapped(96.0, 96.0);
        tracing.OnDraw(traced, doc, 800, 600);
        keeping.OnDraw(mapped, doc, 800, 600);
        EXPECT_TRUE(SameEvents(traced, mapped));
        bytes.push_back(keeping.Samples().Bytes());
    }
    // The first move makes the first graph's cells, the second the second graph's; then none.
    EXPECT_GT(bytes[1], bytes[0]);
    EXPECT_GT(bytes[2], bytes[1]);
    EXPECT_EQ(bytes[3], bytes[2]);
    EXPECT_LT(bytes[1] - bytes[0], bytes[2] - bytes[0]);
}

TEST(SampleCache, ACutTraceServesOnlyItsOwnLimit) {
    CSampleCache cache;
    CTracedSamples cut = SamplesOfBytes(10);
    cut.m_nLimit = 100;
    cut.m_result.m_nSamples = 100;
    cut.m_result.m_nOutcome = TraceOutcome::SampleLimit;
    cache.Keep("cut", std::move(cut));
    EXPECT_NE(cache.Find("cut", 100), nullptr);
    EXPECT_EQ(cache.Find("cut", 101), nullptr);
    EXPECT_EQ(cache.Find("cut", 99), nullptr);
    CTracedSamples whole = SamplesOfBytes(10);
    whole.m_nLimit = 1000;
    whole.m_result.m_nSamples = 100;
    cache.Keep("whole", std::move(whole));
    EXPECT_NE(cache.Find("whole", 100), nullptr);  // it ended at 100 samples under any limit from 100
    EXPECT_NE(cache.Find("whole", 5000), nullptr);
    EXPECT_EQ(cache.Find("whole", 99), nullptr);
}

// Counts what reaches a sink.
class CCountingSink : public CTraceSink {
public:
    void MoveTo(double, double) override { ++m_nPoints; }
    void LineTo(double, double) override { ++m_nPoints; }
    std::uint64_t m_nPoints = 0;
};

const CSheetMapping SHEET({0, 0, 800, -600}, {0, 0}, 100.0, true);

TEST(DrawingBudget, BoundsTheSamplesOfAllGraphsTogether) {
    CSheetDrawing drawing;
    CDrawingBudget budget;
    CCountingSink sink;
    std::uint64_t samples = 0;
    std::int32_t cut = 0;
    for (int i = 0; i < 1000; ++i) {
        // A thousand graphs of a trillion samples each.
        const CTraceResult result =
            drawing.DrawGraph(Explicit("x+" + std::to_string(i), 0, 1e12, 1, 1e300), sink, SHEET, budget);
        samples += result.m_nSamples;
        cut += result.m_nOutcome == TraceOutcome::SampleLimit ? 1 : 0;
        EXPECT_TRUE(result.m_bBroken);
    }
    // The first cannot fit: only its part on the sheet is drawn, and it takes the rest of the drawing.
    EXPECT_LE(samples, CDrawingBudget::OVER_BUDGET_SAMPLES);
    EXPECT_GT(samples, 0u);
    EXPECT_EQ(sink.m_nPoints, samples);
    EXPECT_EQ(cut, 1000);
    EXPECT_EQ(budget.m_nSkipped, 999);
    // Told once: the graph that was cut, and the first of those left out.
    const auto messages = drawing.TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("«x+0» нарисован не полностью"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("«x+1» и следующие за ним не нарисованы"), std::string::npos) << messages[1];
}

TEST(DrawingBudget, ADeeplyNestedTextTakesFewerSamples) {
    std::string text = "x";
    for (int i = 0; i < 1000; ++i) {
        text = "sin(" + text + ")";
    }
    CSheetDrawing drawing;
    CCountingSink sink;
    const CTraceResult result = drawing.DrawGraph(Polar(text, 0, 1e9, 1), sink, SHEET);
    EXPECT_EQ(result.m_nOutcome, TraceOutcome::SampleLimit);
    // Each sample costs a thousand sines.
    std::string normalised = text;
    CCollectingMessageSink messages;
    ASSERT_TRUE(CheckExpression(normalised, "x", messages));
    const std::uint64_t work = CDrawingBudget::SAMPLE_WORK + CExpressionCache::WorkOf(normalised, "x");
    EXPECT_GE(work, 1000u * 16u);
    EXPECT_EQ(result.m_nSamples, CDrawingBudget::MAX_WORK / work);
}

// Records the logical x of every point that reaches a sink.
class CXSink : public CTraceSink {
public:
    void MoveTo(double x, double) override { m_aX.push_back(x); }
    void LineTo(double x, double) override { m_aX.push_back(x); }
    std::vector<double> m_aX;
};

TEST(DrawingBudget, AGraphThatCannotFitTakesItsAllowanceAndIsKeptForTheRedraw) {
    const CGraph graph = Polar("sin(4a)", 0, 1e9, 0.01);
    EXPECT_TRUE(CCurveTracer::Exceeds(graph, CCurveTracer::MAX_SAMPLES));
    CSheetDrawing drawing;
    CDrawingBudget budget;
    CXSink first;
    const CTraceResult result = drawing.DrawGraph(graph, first, SHEET, budget);
    EXPECT_EQ(result.m_nOutcome, TraceOutcome::SampleLimit);
    EXPECT_EQ(result.m_nSamples, CDrawingBudget::OVER_BUDGET_CURVE_SAMPLES);
    EXPECT_TRUE(result.m_bBroken);
    // It took the rest of the drawing: the graph after it is left out.
    EXPECT_EQ(budget.SampleLimit(0), 0u);
    const auto messages = drawing.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("нарисован не полностью"), std::string::npos) << messages[0];
    // Kept: the redraw maps the same samples.
    EXPECT_EQ(drawing.Samples().Size(), 1u);
    CXSink second;
    drawing.DrawGraph(graph, second, SHEET);
    EXPECT_EQ(second.m_aX, first.m_aX);
}

struct CEdgeCase {
    const char* m_pszName;
    bool m_bPolar;
    std::uint64_t m_nSamples;  // of the graph, against the samples the drawing has left
};

class LimitEdge : public testing::TestWithParam<CEdgeCase> {};

// The drawing has LEFT samples left: a graph of as many is drawn whole, bit for bit as a drawing of
// its own; one of a sample more cannot fit and takes its allowance at once (not the samples left).
constexpr std::uint64_t LEFT = 300'000;

TEST_P(LimitEdge, AGraphOverTheSamplesLeftByOneTakesItsAllowanceAndIsToldOnce) {
    const CEdgeCase& c = GetParam();
    const double end = static_cast<double>(c.m_nSamples - 1);
    const CGraph graph = c.m_bPolar ? Polar("sin(4a)", 0, end, 1) : Explicit("sin(x)*x", 0, end, 1, 1e300);
    const bool bFits = c.m_nSamples <= LEFT;
    ASSERT_EQ(CCurveTracer::Exceeds(graph, LEFT), !bFits);
    CSheetDrawing drawing;
    std::vector<std::vector<double>> drawn;
    for (int redraw = 0; redraw < 3; ++redraw) {
        SCOPED_TRACE(redraw);
        CDrawingBudget budget;
        budget.SpendSamples(CCurveTracer::MAX_SAMPLES - LEFT, 0);
        ASSERT_EQ(budget.SampleLimit(0), LEFT);
        CXSink sink;
        const CTraceResult result = drawing.DrawGraph(graph, sink, SHEET, budget);
        drawn.push_back(sink.m_aX);
        const auto messages = drawing.TakeMessages();
        if (bFits) {
            EXPECT_EQ(result.m_nOutcome, TraceOutcome::Complete);
            EXPECT_EQ(result.m_nSamples, LEFT);
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_EQ(result.m_nOutcome, TraceOutcome::SampleLimit);
            EXPECT_TRUE(result.m_bBroken);
            if (c.m_bPolar) {
                EXPECT_EQ(result.m_nSamples, CDrawingBudget::OVER_BUDGET_CURVE_SAMPLES);
            } else {
                EXPECT_LT(result.m_nSamples, 100u);  // the sheet shows x from 0 to 8
            }
            // It took the rest of the drawing.
            EXPECT_EQ(budget.SampleLimit(0), 0u);
            ASSERT_EQ(messages.size(), redraw == 0 ? 1u : 0u);
            if (redraw == 0) {
                EXPECT_NE(messages[0].find("нарисован не полностью"), std::string::npos) << messages[0];
            }
        }
        EXPECT_EQ(drawn.back(), drawn.front());
    }
    // What fits is kept whole, and so is a curve's allowance: a redraw maps them and traces nothing.
    EXPECT_EQ(drawing.Samples().Size(), bFits || c.m_bPolar ? 1u : 0u);
    if (bFits) {
        CSheetDrawing alone;
        CXSink sink;
        const CTraceResult result = alone.DrawGraph(graph, sink, SHEET);
        EXPECT_EQ(sink.m_aX, drawn.front());
        EXPECT_EQ(result.m_nSamples, LEFT);
    }
}

INSTANTIATE_TEST_SUITE_P(DrawingBudget, LimitEdge,
                         testing::Values(CEdgeCase{"ExplicitJustUnder", false, LEFT},
                                         CEdgeCase{"ExplicitJustOver", false, LEFT + 1},
                                         CEdgeCase{"PolarJustUnder", true, LEFT},
                                         CEdgeCase{"PolarJustOver", true, LEFT + 1}),
                         [](const testing::TestParamInfo<CEdgeCase>& named) { return named.param.m_pszName; });

struct COnSheetCase {
    const char* m_pszName;
    double m_dOffsetX;  // the drag offset, in logical units
};

class OnSheetPart : public testing::TestWithParam<COnSheetCase> {};

TEST_P(OnSheetPart, AnExplicitGraphThatCannotFitDrawsWhatLiesOnTheSheet) {
    const CGraph graph = Explicit("sin(x)*x", -1e6, 1e6, 0.0001, 1e300);
    const CSheetMapping sheet({0, 0, 800, -600}, {static_cast<std::int32_t>(GetParam().m_dOffsetX), 0}, 100.0,
                              true);
    CSheetDrawing drawing;
    CXSink sink;
    const CTraceResult result = drawing.DrawGraph(graph, sink, sheet);
    EXPECT_EQ(result.m_nOutcome, TraceOutcome::SampleLimit);
    EXPECT_TRUE(result.m_bBroken);
    ASSERT_FALSE(sink.m_aX.empty());
    // From the sheet's left edge to its right one (a step is a hundredth of a logical unit, so the
    // neighbours either side map onto the edges), in order.
    const double step = 0.0001 * 100.0;
    EXPECT_EQ(sink.m_aX.front(), 0.0);
    EXPECT_EQ(sink.m_aX.back(), 800.0);
    EXPECT_TRUE(std::is_sorted(sink.m_aX.begin(), sink.m_aX.end()));
    EXPECT_GE(static_cast<double>(result.m_nSamples), 800.0 / step);
    EXPECT_LE(static_cast<double>(result.m_nSamples), 800.0 / step + 5.0);
    const auto messages = drawing.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("нарисован не полностью"), std::string::npos) << messages[0];
}

INSTANTIATE_TEST_SUITE_P(DrawingBudget, OnSheetPart,
                         testing::Values(COnSheetCase{"AtTheOrigin", 0.0}, COnSheetCase{"DraggedLeft", -4000.0},
                                         COnSheetCase{"DraggedRight", 12345.0}),
                         [](const testing::TestParamInfo<COnSheetCase>& named) { return named.param.m_pszName; });

struct CExceedsCase {
    const char* m_pszName;
    CGraph m_graph;
    std::uint64_t m_nLimit;
    bool m_bExceeds;
};

class Exceeds : public testing::TestWithParam<CExceedsCase> {};

TEST_P(Exceeds, ARangeExceedsItsLimitExactlyWhenItsTraceIsCut) {
    const CExceedsCase& c = GetParam();
    EXPECT_EQ(CCurveTracer::Exceeds(c.m_graph, c.m_nLimit), c.m_bExceeds);
    const CCompiledExpression x("x", "x");
    CTracedSamples samples;
    const CTraceResult result = CCurveTracer(c.m_graph, x, x).Trace(samples, c.m_nLimit);
    EXPECT_EQ(result.m_nOutcome == TraceOutcome::SampleLimit, c.m_bExceeds);
    EXPECT_EQ(CCurveTracer::EstimatedSamples(c.m_graph, c.m_nLimit), result.m_nSamples);
}

INSTANTIATE_TEST_SUITE_P(
    CurveTracer, Exceeds,
    testing::Values(CExceedsCase{"FitsTheLimit", Explicit("x", 0, 1000, 1), 1002, false},
                    CExceedsCase{"JustFitsTheLimit", Explicit("x", 0, 1000, 1), 1001, false},
                    CExceedsCase{"JustOverTheLimit", Explicit("x", 0, 1000, 1), 1000, true},
                    CExceedsCase{"TwiceTheLimit", Explicit("x", 0, 2000, 1), 1000, true},
                    // -3 + 60 * 0.1 by repeated addition rounds past 3, and is taken at 3.
                    CExceedsCase{"LastSumRoundsPastTheEnd", Explicit("x", -3, 3, 0.1), 61, false},
                    CExceedsCase{"OneShortOfTheRoundedEnd", Explicit("x", -3, 3, 0.1), 60, true},
                    CExceedsCase{"Backwards", Explicit("x", 4001, 0, 1), 1000, false},
                    CExceedsCase{"StepCannotAdvance", Explicit("x", 1e20, 2e20, 1), 1000, false},
                    CExceedsCase{"NoLimitLeft", Explicit("x", 0, 1, 0.5), 0, true}),
    [](const testing::TestParamInfo<CExceedsCase>& named) { return named.param.m_pszName; });

TEST(DrawingBudget, RedrawsDrawTheSameAndTellNothingNew) {
    CKurvexDoc doc;
    for (int i = 0; i < 20; ++i) {
        doc.m_graphs.SetAtGrow(i, Explicit("x*" + std::to_string(i), -1e9, 1e9, 100, 1e300));
    }
    CSheetDrawing drawing;
    CRecordingDeviceContext first(96, 96);
    drawing.OnDraw(first, doc, 200, 100);
    EXPECT_EQ(drawing.TakeMessages().size(), 2u);
    CRecordingDeviceContext second(96, 96);
    drawing.OnDraw(second, doc, 200, 100);
    EXPECT_TRUE(drawing.TakeMessages().empty());
    EXPECT_TRUE(SameEvents(first, second));
}

// Runs body in a child process under a limit of address space (bytes beyond what the child already
// has) and of processor time (seconds), and tells whether it returned true. AddressSanitizer reserves
// terabytes of shadow memory, so its build cannot run under such a limit.
[[maybe_unused]] bool InChildWithLimits(std::size_t extraBytes, rlim_t seconds, const std::function<bool()>& before,
                       const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!before()) {
            _exit(3);
        }
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        statm >> pages;
        const rlimit memory{pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + extraBytes, RLIM_INFINITY};
        const rlimit time{seconds, RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &memory) != 0 || setrlimit(RLIMIT_CPU, &time) != 0) {
            _exit(4);
        }
        // Running out of the limit throws std::bad_alloc; the child ends there, never in the suite.
        try {
            _exit(body() ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return false;
    }
    EXPECT_TRUE(WIFEXITED(status)) << "the child died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_NE(WEXITSTATUS(status), 2) << "the child ran out of memory";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(LongTexts, A64MebibyteTextIsRefusedWithoutWorkOrMemoryOfItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under a limit of address space";
#else
    CKurvexDoc doc;
    auto* pDoc = &doc;
    // 64 MiB of "-" and then x, as a document may hold it; the limit leaves 32 MiB beyond it.
    const bool bOk = InChildWithLimits(
        std::size_t{32} << 20, 5,
        [pDoc] {
            CGraph graph;
            graph.m_strExpr.assign(std::size_t{64} << 20, '-');
            graph.m_strExpr += 'x';
            pDoc->m_graphs.SetAtGrow(0, std::move(graph));
            return true;
        },
        [pDoc] {
            CSheetDrawing drawing;
            CRecordingDeviceContext dc(96, 96);
            drawing.OnDraw(dc, *pDoc, 800, 600);
            drawing.OnDraw(dc, *pDoc, 800, 600);
            const auto messages = drawing.TakeMessages();
            return messages.size() == 1 && messages[0].find("слишком длинное") != std::string::npos &&
                   drawing.m_bBroken;
        });
    EXPECT_TRUE(bOk);
#endif
}

TEST(LongTexts, ALongVariableIsRefusedToo) {
    CGraph graph = Explicit("x", 0, 1, 0.5);
    graph.m_strVar.assign(100000, 'x');
    CSheetDrawing drawing;
    CCountingSink sink;
    const CTraceResult result = drawing.DrawGraph(graph, sink, SHEET);
    EXPECT_TRUE(result.m_bBroken);
    EXPECT_EQ(sink.m_nPoints, 0u);
    const auto messages = drawing.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Имя переменной слишком длинное"), std::string::npos) << messages[0];
}

}  // namespace
