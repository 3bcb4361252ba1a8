// The first drawing traces graphs on worker threads, a long one in chunks that all of them
// evaluate, and draws them in the document's order: the calls on the device, the sums and the
// messages are those of the drawing that traces every graph itself, bit for bit.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "GraphRecords.h"
#include "SameEvents.h"
#include "TraceRecorder.h"
#include "document/KurvexDoc.h"
#include "engine/Checker.h"
#include "engine/SampleRange.h"
#include "platform/CollectingMessageSink.h"
#include "platform/RecordingDeviceContext.h"
#include "view/DrawingBudget.h"
#include "view/InkBudget.h"
#include "view/SheetDrawing.h"
#include "view/SheetMapping.h"
#include "view/TracePool.h"

namespace {

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Each graph's step divided by divisor, so that the example's graphs are long enough for the
// workers (CSheetDrawing::MIN_PRETRACED_SAMPLES).
CKurvexDoc Finer(CKurvexDoc doc, double divisor) {
    for (std::int32_t i = 0; i < doc.m_graphs.GetSize(); ++i) {
        doc.m_graphs.ElementAt(i).m_dStep /= divisor;
    }
    return doc;
}

struct CDrawn {
    CRecordingDeviceContext m_dc{96.0, 96.0};
    bool m_bBroken = false;
    std::uint64_t m_nIntegral = 0;
    std::uint64_t m_nArea = 0;
    std::vector<std::string> m_aMessages;
};

void Draw(CSheetDrawing& drawing, const CKurvexDoc& doc, CDrawn& drawn) {
    drawing.OnDraw(drawn.m_dc, doc, 1200, 900);
    drawn.m_bBroken = drawing.m_bBroken;
    drawn.m_nIntegral = Bits(drawing.m_dIntegral);
    drawn.m_nArea = Bits(drawing.m_dArea);
    drawn.m_aMessages = drawing.TakeMessages();
}

void ExpectSame(const CDrawn& one, const CDrawn& many) {
    EXPECT_TRUE(SameEvents(one.m_dc, many.m_dc));
    EXPECT_EQ(one.m_bBroken, many.m_bBroken);
    EXPECT_EQ(one.m_nIntegral, many.m_nIntegral);
    EXPECT_EQ(one.m_nArea, many.m_nArea);
    EXPECT_EQ(one.m_aMessages, many.m_aMessages);
}

// Draws doc afresh with one thread, into one, and with eight workers, and requires the same drawing.
void ExpectDrawnAsByOneThread(const CKurvexDoc& doc, CDrawn& one) {
    CSheetDrawing oneThread;
    oneThread.SetTraceThreads(1);
    CSheetDrawing workers;
    workers.SetTraceThreads(8);
    CDrawn many;
    Draw(oneThread, doc, one);
    Draw(workers, doc, many);
    ExpectSame(one, many);
}

// Every example sheet, as it is and with every step a thousandth (and a ten-thousandth, which
// cuts some graphs at the drawing's budget), drawn by one thread, by eight workers keeping the
// samples, then redrawn from them at its zoom and at another, and drawn once by eight workers
// without keeping them; and by eight workers cutting every graph they trace into chunks of 4,096
// samples, kept and drawn once.
TEST(ParallelDrawing, TheExampleSheetsAreDrawnAsByOneThread) {
    std::size_t sheets = 0;
    for (const auto& file : std::filesystem::directory_iterator(KURVEX_EXAMPLES_DIR)) {
        if (file.path().extension() != ".kvx") {
            continue;
        }
        CKurvexDoc example;
        CCollectingMessageSink messages;
        ASSERT_TRUE(example.OnOpenDocument(file.path().string(), messages)) << file.path();
        ++sheets;
        for (const double divisor : {1.0, 1000.0, 10000.0}) {
            SCOPED_TRACE(testing::Message() << file.path().filename().string() << ", steps / " << divisor);
            const CKurvexDoc doc = Finer(example, divisor);
            CSheetDrawing oneThread;
            oneThread.SetTraceThreads(1);
            CSheetDrawing workers;
            workers.SetTraceThreads(8);
            CSheetDrawing workersOnce(CSheetDrawing::ONE_DRAWING);
            workersOnce.SetTraceThreads(8);
            CDrawn one;
            CDrawn many;
            CDrawn manyOnce;
            CDrawn redrawn;
            Draw(oneThread, doc, one);
            Draw(workers, doc, many);
            Draw(workersOnce, doc, manyOnce);
            Draw(workers, doc, redrawn);
            ExpectSame(one, many);
            ExpectSame(one, manyOnce);
            ExpectSame(one, redrawn);
            EXPECT_EQ(workersOnce.Samples().Bytes(), 0u);
            CSheetDrawing chunked;
            chunked.SetTraceThreads(8);
            chunked.SetChunking(CSheetDrawing::MIN_PRETRACED_SAMPLES, 4096);
            CSheetDrawing chunkedOnce(CSheetDrawing::ONE_DRAWING);
            chunkedOnce.SetTraceThreads(8);
            chunkedOnce.SetChunking(CSheetDrawing::MIN_PRETRACED_SAMPLES, 4096);
            CDrawn inChunks;
            CDrawn inChunksOnce;
            Draw(chunked, doc, inChunks);
            Draw(chunkedOnce, doc, inChunksOnce);
            ExpectSame(one, inChunks);
            ExpectSame(one, inChunksOnce);
            EXPECT_EQ(chunkedOnce.Samples().Bytes(), 0u);
            // A wheel notch: the kept samples mapped on the workers at the new zoom, then a drag
            // step from the cells made at it.
            CKurvexDoc zoomed = doc;
            zoomed.m_dZoom *= 1.189207115002721;
            for (const std::int32_t offset : {0, 3}) {
                zoomed.m_nOffsetX = offset;
                CDrawn oneZoomed;
                CDrawn manyZoomed;
                Draw(oneThread, zoomed, oneZoomed);
                Draw(workers, zoomed, manyZoomed);
                ExpectSame(oneZoomed, manyZoomed);
            }
        }
    }
    EXPECT_GE(sheets, 5u);
}

// Graphs that share samples, fail, break, are cut by the budget or are too small for a worker,
// with the current graph alone and all shown.
TEST(ParallelDrawing, GraphsOfEveryKindAreDrawnAsByOneThread) {
    CKurvexDoc doc;
    const std::vector<CGraph> graphs = {Explicit("sin(x)*x", -1000, 1000, 0.0001),
                                        Explicit("1/x", -1, 1, 0.00003),
                                        Explicit("sin(x)*x", -1000, 1000, 0.0001),
                                        Explicit("x", -3, 3, 0.1),
                                        Explicit("ln(x)", -2, 2, 0.00001),
                                        Polar("1+sin(3*a)", 0, 6.3, 0.00001),
                                        Parametric("cos(t)*10000000", "sin(t)*10000000", 0, 6.3, 0.00001),
                                        Explicit("x^3*1000", -50, 50, 0.00001, 1e300),
                                        Explicit("tg(x)", -5, 5, 0.0000001)};
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        doc.m_graphs.SetAtGrow(static_cast<std::int32_t>(i), graphs[i]);
    }
    for (const bool bShowAll : {true, false}) {
        SCOPED_TRACE(bShowAll ? "all graphs" : "the current graph");
        doc.m_bShowAll = bShowAll;
        doc.m_nCurrent = 1;
        CDrawn one;
        ExpectDrawnAsByOneThread(doc, one);
        if (bShowAll) {
            EXPECT_FALSE(one.m_aMessages.empty()) << "the budget cut nothing";
        }
    }
}

// A graph drawn alone, long enough for the workers, cut into chunks of m_nChunk samples.
struct CChunkCase {
    const char* m_pName;
    CGraph m_graph;
    std::size_t m_nChunk;
};

class ParallelDrawingInChunks : public testing::TestWithParam<CChunkCase> {};

// Whether the repeated addition over graph's range rounds past its end, so that the last sample is
// taken at the end itself.
bool EndSnaps(const CGraph& graph) {
    double t = graph.m_dStart;
    while (t + graph.m_dStep <= graph.m_dEnd) {
        t += graph.m_dStep;
    }
    return t + graph.m_dStep > graph.m_dEnd && NextSample(t, graph.m_dStep, graph.m_dEnd) == graph.m_dEnd;
}

// Drawn by one thread, then by eight workers in chunks, keeping the samples (and redrawn from
// them) and drawn once: the same calls, sums, broken flag and messages, bit for bit.
TEST_P(ParallelDrawingInChunks, IsDrawnAsByOneThread) {
    const CChunkCase& param = GetParam();
    CKurvexDoc doc;
    doc.m_graphs.SetAtGrow(0, param.m_graph);
    CSheetDrawing oneThread;
    oneThread.SetTraceThreads(1);
    CSheetDrawing workers;
    workers.SetTraceThreads(8);
    workers.SetChunking(CSheetDrawing::MIN_PRETRACED_SAMPLES, param.m_nChunk);
    CSheetDrawing workersOnce(CSheetDrawing::ONE_DRAWING);
    workersOnce.SetTraceThreads(8);
    workersOnce.SetChunking(CSheetDrawing::MIN_PRETRACED_SAMPLES, param.m_nChunk);
    CDrawn one;
    CDrawn many;
    CDrawn manyOnce;
    Draw(oneThread, doc, one);
    Draw(workers, doc, many);
    Draw(workersOnce, doc, manyOnce);
    ExpectSame(one, many);
    ExpectSame(one, manyOnce);
    EXPECT_EQ(workersOnce.Samples().Bytes(), 0u);
    // Redrawn (each message was told once already).
    CDrawn oneAgain;
    CDrawn redrawn;
    Draw(oneThread, doc, oneAgain);
    Draw(workers, doc, redrawn);
    ExpectSame(oneAgain, redrawn);
    // Traced straight onto a sink of its own, as kurvex-cli trace does, the drawing's thread being the
    // pen: the same points and sums.
    const CSheetMapping mapping({0, 0, 1200, -900}, {0, 0}, 100.0, false);
    CSheetDrawing oneOnto(CSheetDrawing::ONE_DRAWING);
    oneOnto.SetTraceThreads(1);
    CSheetDrawing workersOnto(CSheetDrawing::ONE_DRAWING);
    workersOnto.SetTraceThreads(8);
    workersOnto.SetChunking(CSheetDrawing::MIN_PRETRACED_SAMPLES, param.m_nChunk);
    CTraceRecorder onePoints;
    CTraceRecorder manyPoints;
    const CTraceResult oneResult = oneOnto.DrawGraph(param.m_graph, onePoints, mapping);
    const CTraceResult manyResult = workersOnto.DrawGraph(param.m_graph, manyPoints, mapping);
    EXPECT_EQ(onePoints.Polylines(), manyPoints.Polylines());
    EXPECT_EQ(oneResult.m_nSamples, manyResult.m_nSamples);
    EXPECT_EQ(oneResult.m_nOutcome, manyResult.m_nOutcome);
    EXPECT_EQ(oneResult.m_bBroken, manyResult.m_bBroken);
    EXPECT_EQ(Bits(oneResult.m_dIntegral), Bits(manyResult.m_dIntegral));
    EXPECT_EQ(Bits(oneResult.m_dArea), Bits(manyResult.m_dArea));
    EXPECT_EQ(oneOnto.TakeMessages(), workersOnto.TakeMessages());
}

// A curve with more samples than a drawing may take: it takes its allowance, which ends inside a
// chunk.
CGraph OverTheBudget(CGraph graph, std::size_t chunk) {
    EXPECT_GT(CCurveTracer::EstimatedSamples(graph, CCurveTracer::MAX_SAMPLES + 1),
              CCurveTracer::MAX_SAMPLES);
    EXPECT_NE(CDrawingBudget::OVER_BUDGET_CURVE_SAMPLES % chunk, 0u);
    return graph;
}

const double STEP_1024 = 1.0 / 1024.0;  // from -4, sample 4096 is x = 0 exactly

INSTANTIATE_TEST_SUITE_P(
    Graphs, ParallelDrawingInChunks,
    testing::Values(
        CChunkCase{"ExplicitInChunksAndALastShortOne", Explicit("sin(x)*cos(x)+x^2", -3, 3, 0.0006), 1000},
        CChunkCase{"ExplicitInChunksOfOneSample", Explicit("sin(x)*cos(x)+x^2", -3, 3, 0.002), 1},
        CChunkCase{"ExplicitFailingUpToAChunkBoundary", Explicit("sqrt(x)", -4, 4, STEP_1024), 1024},
        CChunkCase{"ExplicitFailingAtAChunkBoundary", Explicit("1/x", -4, 4, STEP_1024), 2048},
        CChunkCase{"ExplicitFailingInsideChunks", Explicit("sqrt(sin(x*8))", -4, 4, STEP_1024), 1000},
        // x is never 0: the jump from -10 to 10 lies between samples 4095 and 4096.
        CChunkCase{"ExplicitBreakingAtAChunkBoundary",
                   Explicit("abs(x)/x*10", -4 + STEP_1024 / 2, 4, STEP_1024), 4096},
        CChunkCase{"ExplicitBreakingInsideChunks", Explicit("tg(x)", -5, 5, 0.001), 777},
        CChunkCase{"ExplicitEndSnappingInALastChunkOfOne", Explicit("x^3", -3, 3, 0.0005), 4000},
        CChunkCase{"ParametricFailingUpToAChunkBoundary", Parametric("sqrt(t)", "sin(t*3)", -4, 4, STEP_1024),
                   1024},
        CChunkCase{"ParametricFailingInsideChunks", Parametric("t", "ln(sin(t*5))", -4, 4, STEP_1024), 999},
        CChunkCase{"ParametricCutByTheBudgetInsideAChunk",
                   OverTheBudget(Parametric("cos(t)", "sin(t*2)", 0, 200, 1e-5), 1000), 1000},
        CChunkCase{"PolarFailingInsideChunks", Polar("sqrt(sin(3a))", 0, 6.3, 0.001), 1000},
        CChunkCase{"PolarEndSnappingInALastChunkOfOne", Polar("1+sin(5a)/3", 0, 6.3, 0.001), 6300},
        CChunkCase{"PolarCutByTheBudgetInsideAChunk", OverTheBudget(Polar("1+sin(5a)/3", 0, 200, 1e-5), 1000),
                   1000}),
    [](const testing::TestParamInfo<CChunkCase>& row) { return std::string(row.param.m_pName); });

// The cases above reach what they are named after.
TEST(ParallelDrawingCases, ReachTheBoundariesTheyAreNamedAfter) {
    EXPECT_TRUE(EndSnaps(Explicit("x^3", -3, 3, 0.0005)));
    // 12,001 samples: three chunks of 4,000 and the end.
    EXPECT_EQ(CCurveTracer::EstimatedSamples(Explicit("x^3", -3, 3, 0.0005), CCurveTracer::MAX_SAMPLES),
              12'001u);
    EXPECT_TRUE(EndSnaps(Polar("1+sin(5a)/3", 0, 6.3, 0.001)));
    EXPECT_EQ(-4.0 + 4096 * STEP_1024, 0.0);
}

// More text than a drawing may check, after a graph long enough for the workers: the planning stops
// where the drawing stops checking, and the drawing is the one-thread drawing's.
TEST(ParallelDrawing, TextsBeyondWhatADrawingChecksEndThePlanning) {
    CKurvexDoc doc;
    doc.m_graphs.SetAtGrow(0, Explicit("sin(x)*x", -3, 3, 0.0001));
    std::string text = "x";
    while (text.size() + 2 <= MAX_CHECKED_LENGTH) {
        text += "+0";
    }
    const std::int32_t graphs = static_cast<std::int32_t>(CDrawingBudget::MAX_TEXT_BYTES / text.size()) + 2;
    for (std::int32_t i = 1; i <= graphs; ++i) {
        doc.m_graphs.SetAtGrow(i, Explicit(text, -3, 3, 0.5));
    }
    CDrawn one;
    ExpectDrawnAsByOneThread(doc, one);
}

// A line winding ten million times over the same pixels, then a graph after it: the painting
// stops at the drawing's ink, the same with workers as with one thread, and the user is told once.
TEST(ParallelDrawing, PaintingOverTheInkStopsAtItAndSaysSoOnce) {
    CKurvexDoc doc;
    doc.m_graphs.SetAtGrow(0, Polar("sin(4a)", 0, 100000, 0.01));
    CGraph after = Explicit("x", -3, 3, 0.1);
    after.m_crColor = 0x0000FF;
    doc.m_graphs.SetAtGrow(1, after);
    CSheetDrawing oneThread;
    oneThread.SetTraceThreads(1);
    CSheetDrawing workers;
    workers.SetTraceThreads(8);
    CDrawn one;
    CDrawn many;
    Draw(oneThread, doc, one);
    Draw(workers, doc, many);
    ExpectSame(one, many);
    std::size_t segments = 0;
    for (const CRecordingDeviceContext::CEvent& event : one.m_dc.Events()) {
        segments += event.call == CRecordingDeviceContext::Call::LineTo ? 1 : 0;
    }
    // Each point costs at least POINT_WORK; the axes and arrows add a few.
    EXPECT_LE(segments, static_cast<std::size_t>(CInkBudget::MAX_WORK / CInkBudget::POINT_WORK) + 16);
    EXPECT_GT(segments, 1000u);
    ASSERT_EQ(one.m_aMessages.size(), 1u);
    EXPECT_NE(one.m_aMessages[0].find("«sin(4a)»"), std::string::npos) << one.m_aMessages[0];
    EXPECT_NE(one.m_aMessages[0].find("не полностью"), std::string::npos) << one.m_aMessages[0];
    // The second graph was left out: nothing was painted with its pen.
    std::size_t afterSegments = 0;
    for (const CRecordingDeviceContext::CEvent& event : one.m_dc.Events()) {
        afterSegments +=
            event.call == CRecordingDeviceContext::Call::LineTo && event.pen.color == after.m_crColor;
    }
    EXPECT_EQ(afterSegments, 0u);
    // Redrawn, the same calls and no second notice.
    CDrawn again;
    Draw(oneThread, doc, again);
    EXPECT_TRUE(SameEvents(one.m_dc, again.m_dc));
    EXPECT_TRUE(again.m_aMessages.empty());
}

// Two winding lines, the painting ending in the second, and a graph after them. A drawing that keeps
// their samples stops mapping them where the painting ends (and its workers where no drawing could
// paint more); redrawn at another zoom and dragged (from the samples' cells), with workers or one
// thread, it paints what a drawing that traces every sample straight onto the device paints.
TEST(ParallelDrawing, WhereThePaintingEndsInALaterGraphRedrawsPaintAsTracingEverySampleDoes) {
    CKurvexDoc doc;
    doc.m_graphs.SetAtGrow(0, Polar("sin(4a)", 0, 30, 0.01));
    CGraph second = Polar("cos(3a)", 0, 20000, 0.01);
    second.m_crColor = 0x00FF00;
    doc.m_graphs.SetAtGrow(1, second);
    CGraph after = Explicit("x", -3, 3, 0.1);
    after.m_crColor = 0x0000FF;
    doc.m_graphs.SetAtGrow(2, after);
    CSheetDrawing workers;
    workers.SetTraceThreads(8);
    CSheetDrawing oneThread;
    oneThread.SetTraceThreads(1);
    struct CMove {
        double m_dZoom;
        std::int32_t m_nDragX;
    };
    for (const CMove move :
         {CMove{100.0, 0}, CMove{125.0, 0}, CMove{125.0, 7}, CMove{125.0, -3}, CMove{100.0, -3}}) {
        doc.m_dZoom = move.m_dZoom;
        doc.m_nOffsetX += move.m_nDragX;
        SCOPED_TRACE(std::to_string(doc.m_dZoom) + " at " + std::to_string(doc.m_nOffsetX));
        CSheetDrawing traced(CSheetDrawing::ONE_DRAWING);
        traced.SetTraceThreads(1);
        CDrawn expected;
        CDrawn many;
        CDrawn one;
        Draw(traced, doc, expected);
        Draw(workers, doc, many);
        Draw(oneThread, doc, one);
        EXPECT_TRUE(SameEvents(expected.m_dc, many.m_dc));
        EXPECT_TRUE(SameEvents(expected.m_dc, one.m_dc));
        EXPECT_EQ(expected.m_nIntegral, many.m_nIntegral);
        EXPECT_EQ(expected.m_nIntegral, one.m_nIntegral);
        std::size_t secondSegments = 0;
        std::size_t afterSegments = 0;
        for (const CRecordingDeviceContext::CEvent& event : expected.m_dc.Events()) {
            const bool bLine = event.call == CRecordingDeviceContext::Call::LineTo;
            secondSegments += bLine && event.pen.color == second.m_crColor;
            afterSegments += bLine && event.pen.color == after.m_crColor;
        }
        EXPECT_GT(secondSegments, 1000u);
        EXPECT_LT(secondSegments, 2'000'000u);
        EXPECT_EQ(afterSegments, 0u);
    }
}

}  // namespace

namespace {

// Pools made and ended at once, with and without tasks: every task given runs, and no worker
// misses the end (a stop told between a worker's test and its wait would hang the join).
TEST(TracePool, RunsEveryTaskGivenAndEndsWhenTold) {
    for (int round = 0; round < 2000; ++round) {
        std::atomic<int> done = 0;
        {
            CTracePool pool(4);
            for (int task = 0; task < round % 3; ++task) {
                pool.Run([&done] { ++done; });
            }
        }
        ASSERT_EQ(done.load(), round % 3) << "round " << round;
    }
}

// While the only worker is busy, the thread that waits for it runs the tasks not begun, oldest
// first, and is told when there are none.
TEST(TracePool, AWaitingThreadRunsTheTasksNotBegun) {
    // Made before the pool, so that the pool's worker has ended before they go.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> begun = false;
    CTracePool pool(1);
    pool.Run([&] {
        begun = true;
        released.wait();
    });
    while (!begun) {
        std::this_thread::yield();
    }
    std::vector<int> order;
    pool.Run([&] { order.push_back(1); });
    pool.Run([&] { order.push_back(2); });
    EXPECT_TRUE(pool.RunOne());
    EXPECT_TRUE(pool.RunOne());
    EXPECT_FALSE(pool.RunOne());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    release.set_value();
}

}  // namespace
