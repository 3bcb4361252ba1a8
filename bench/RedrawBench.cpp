// Redraws of the sheet as the view widget makes them (CSheetPainter onto a QImage in bands, full HD,
// 96 dpi):
// the first drawing of a document, which traces every graph, against the redraw after a drag (the
// offset changed) and after a wheel zoom (the zoom changed), which only map the kept samples and
// draw. A drag at one zoom draws from the cells of the samples at that zoom, made by its first
// move. "frames" is the time of one drawing in 60 Hz frames (16.7 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <QImage>

#include "BenchDocument.h"
#include "document/KurvexDoc.h"
#include "platform/qt/BandedPainter.h"
#include "view/SheetDrawing.h"
#include "view/qt/SheetPainter.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
constexpr double DPI = 96.0;

// graphs graphs of samples samples each, from -3 to 3.
CKurvexDoc Document(int graphs, int samples) {
    CKurvexDoc doc;
    doc.OnNewDocument();
    AddBenchmarkGraphs(doc, graphs, samples);
    return doc;
}

enum class Redraw { First, Drag, Zoom, FirstDragAtAZoom };

void Sheet(benchmark::State& state, int graphs, int samples, Redraw redraw) {
    CKurvexDoc doc = Document(graphs, samples);
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    CSheetDrawing drawing;
    CBandedPainter bands;  // the view's picture is painted in bands on every core
    CSheetPainter::Paint(image, bands, WIDTH, HEIGHT, DPI, DPI, drawing, doc);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        if (redraw == Redraw::First) {
            // A fresh drawing keeps nothing: every graph is traced again.
            CSheetDrawing fresh;
            CSheetPainter::Paint(image, bands, WIDTH, HEIGHT, DPI, DPI, fresh, doc);
        } else if (redraw == Redraw::FirstDragAtAZoom) {
            // The first move of a drag after a zoom: the drawing before was at the same zoom, so
            // this one also makes the cells of the samples at it. The zoom's own drawing is not timed.
            state.PauseTiming();
            doc.m_dZoom = (iteration % 2 == 0) ? 125.0 : 100.0;
            CSheetPainter::Paint(image, bands, WIDTH, HEIGHT, DPI, DPI, drawing, doc);
            state.ResumeTiming();
            doc.m_nOffsetX += (iteration % 2 == 0) ? 3 : -2;
            CSheetPainter::Paint(image, bands, WIDTH, HEIGHT, DPI, DPI, drawing, doc);
        } else {
            // A mouse move of a few pixels, or one notch of the wheel in and out again.
            if (redraw == Redraw::Drag) {
                doc.m_nOffsetX += (iteration % 2 == 0) ? 3 : -2;
                doc.m_nOffsetY += (iteration % 2 == 0) ? -2 : 1;
            } else {
                doc.m_dZoom = (iteration % 2 == 0) ? 125.0 : 100.0;
            }
            CSheetPainter::Paint(image, bands, WIDTH, HEIGHT, DPI, DPI, drawing, doc);
        }
        ++iteration;
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["frames"] = benchmark::Counter(
        FRAME_SECONDS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Ten graphs of 100,000 samples and five of 10,000, on a full-HD sheet.
BENCHMARK_CAPTURE(Sheet, TenGraphsOf100k_First, 10, 100'000, Redraw::First)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();  // the workers trace and the bands paint beside the drawing thread
BENCHMARK_CAPTURE(Sheet, TenGraphsOf100k_Drag, 10, 100'000, Redraw::Drag)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Sheet, TenGraphsOf100k_Zoom, 10, 100'000, Redraw::Zoom)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Sheet, TenGraphsOf100k_FirstDragAtAZoom, 10, 100'000, Redraw::FirstDragAtAZoom)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Sheet, FiveGraphsOf10k_First, 5, 10'000, Redraw::First)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Sheet, FiveGraphsOf10k_Drag, 5, 10'000, Redraw::Drag)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Documents that ask for more than one drawing may take (16,777,216 samples): the polar r = sin(4a)
// from 0 to 1e9 by 0.01 (a 16.7-million-point line winding over the same pixels) and sin(x)*x from
// -1e6 to 1e6 by 0.0001 (the budget spent far off the sheet); the same two at about 1.5 and 3 times
// the budget; several graphs that each fit but together do not, explicit and polar; and the two
// graphs again just within the budget, so drawn whole. Their first
// drawing, a wheel notch and a drag, smoothed as the window draws by default; each redraw's wall
// time.
enum class Hostile {
    Polar1e9,
    Polar1_5x,
    Polar3x,
    SinXTimesX2e6,
    SinXTimesX1_5x,
    SinXTimesX3x,
    SixExplicitOf4M,
    SixPolarOf4M,
    SinXTimesXWithin,
    PolarWithin
};

CGraph SinXTimesX(double halfRange, const std::string& tail = "") {
    CGraph graph;
    graph.m_strExpr = "sin(x)*x" + tail;
    graph.m_dStart = -halfRange;
    graph.m_dEnd = halfRange;
    graph.m_dStep = 0.0001;
    return graph;
}

CGraph PolarSin4a(double end, const std::string& tail = "") {
    CGraph graph;
    graph.m_nKind = GK_POLAR;
    graph.m_strExprR = "sin(4a)" + tail;
    graph.m_dStart = 0.0;
    graph.m_dEnd = end;
    graph.m_dStep = 0.01;
    return graph;
}

CKurvexDoc OverBudget(Hostile hostile) {
    CKurvexDoc doc;
    doc.OnNewDocument();
    // The budget's samples span 1677.7216 at a step of 0.0001 and 167,772.16 at 0.01.
    switch (hostile) {
        case Hostile::Polar1e9:
            doc.m_graphs.SetAtGrow(0, PolarSin4a(1e9));
            break;
        case Hostile::Polar1_5x:
            doc.m_graphs.SetAtGrow(0, PolarSin4a(1.5 * 167'772.16));
            break;
        case Hostile::Polar3x:
            doc.m_graphs.SetAtGrow(0, PolarSin4a(3.0 * 167'772.16));
            break;
        case Hostile::SinXTimesX2e6:
            doc.m_graphs.SetAtGrow(0, SinXTimesX(1e6));
            break;
        case Hostile::SinXTimesX1_5x:
            doc.m_graphs.SetAtGrow(0, SinXTimesX(0.75 * 1677.7216));
            break;
        case Hostile::SinXTimesX3x:
            doc.m_graphs.SetAtGrow(0, SinXTimesX(1.5 * 1677.7216));
            break;
        case Hostile::SixExplicitOf4M:
            // 4,000,001 samples each: four fit, the fifth not, the sixth is left out.
            for (int i = 0; i < 6; ++i) {
                doc.m_graphs.SetAtGrow(i, SinXTimesX(200.0, "+" + std::to_string(i)));
            }
            break;
        case Hostile::SinXTimesXWithin:
            // 16,760,001 samples: just within the budget, so drawn whole.
            doc.m_graphs.SetAtGrow(0, SinXTimesX(838.0));
            break;
        case Hostile::PolarWithin:
            doc.m_graphs.SetAtGrow(0, PolarSin4a(167'600.0));
            break;
        case Hostile::SixPolarOf4M:
            for (int i = 0; i < 6; ++i) {
                doc.m_graphs.SetAtGrow(i, PolarSin4a(40'000.0, "+" + std::to_string(i) + "/10"));
            }
            break;
    }
    return doc;
}

void OverBudgetRedraw(benchmark::State& state, Hostile hostile, Redraw redraw) {
    CKurvexDoc doc = OverBudget(hostile);
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    CSheetDrawing drawing;
    CSheetPainter::Paint(image, WIDTH, HEIGHT, DPI, DPI, drawing, doc, true);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        if (redraw == Redraw::First) {
            CSheetDrawing fresh;
            CSheetPainter::Paint(image, WIDTH, HEIGHT, DPI, DPI, fresh, doc, true);
        } else {
            if (redraw == Redraw::Drag) {
                doc.m_nOffsetX += (iteration % 2 == 0) ? 3 : -2;
            } else {
                doc.m_dZoom = (iteration % 2 == 0) ? 118.92 : 100.0;
            }
            CSheetPainter::Paint(image, WIDTH, HEIGHT, DPI, DPI, drawing, doc, true);
        }
        ++iteration;
        benchmark::DoNotOptimize(image.constBits());
    }
}

#define KURVEX_OVER_BUDGET(name, hostile)                                     \
    BENCHMARK_CAPTURE(OverBudgetRedraw, name##_First, hostile, Redraw::First) \
        ->Unit(benchmark::kMillisecond)                                       \
        ->UseRealTime()                                                       \
        ->Iterations(2);                                                      \
    BENCHMARK_CAPTURE(OverBudgetRedraw, name##_Zoom, hostile, Redraw::Zoom)   \
        ->Unit(benchmark::kMillisecond)                                       \
        ->UseRealTime()                                                       \
        ->Iterations(2);                                                      \
    BENCHMARK_CAPTURE(OverBudgetRedraw, name##_Drag, hostile, Redraw::Drag)   \
        ->Unit(benchmark::kMillisecond)                                       \
        ->UseRealTime()                                                       \
        ->Iterations(2)

KURVEX_OVER_BUDGET(PolarSin4aTo1e9, Hostile::Polar1e9);
KURVEX_OVER_BUDGET(PolarSin4aAt1_5xTheBudget, Hostile::Polar1_5x);
KURVEX_OVER_BUDGET(PolarSin4aAt3xTheBudget, Hostile::Polar3x);
KURVEX_OVER_BUDGET(SinXTimesXOverTwoMillion, Hostile::SinXTimesX2e6);
KURVEX_OVER_BUDGET(SinXTimesXAt1_5xTheBudget, Hostile::SinXTimesX1_5x);
KURVEX_OVER_BUDGET(SinXTimesXAt3xTheBudget, Hostile::SinXTimesX3x);
KURVEX_OVER_BUDGET(SixExplicitGraphsOf4M, Hostile::SixExplicitOf4M);
KURVEX_OVER_BUDGET(SixPolarGraphsOf4M, Hostile::SixPolarOf4M);
KURVEX_OVER_BUDGET(SinXTimesXJustWithinTheBudget, Hostile::SinXTimesXWithin);
KURVEX_OVER_BUDGET(PolarSin4aJustWithinTheBudget, Hostile::PolarWithin);

}  // namespace
