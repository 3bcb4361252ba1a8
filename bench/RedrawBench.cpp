// Redraws of the sheet as the view widget makes them (CSheetPainter onto a QImage in bands, full HD,
// 96 dpi):
// the first drawing of a document, which traces every graph, against the redraw after a drag (the
// offset changed) and after a wheel zoom (the zoom changed), which only map the kept samples and
// draw. A drag at one zoom draws from the cells of the samples at that zoom, made by its first
// move. "frames" is the time of one drawing in 60 Hz frames (16.7 ms).
#include <benchmark/benchmark.h>

#include <cstdint>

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

// Documents that ask for more than one drawing may take: the polar r = sin(4a) from 0 to 1e9 by
// 0.01 (a 16.7-million-point line winding over the same pixels) and sin(x)*x from -1e6 to 1e6 by
// 0.0001 (the budget spent far off the sheet). Their first drawing, a wheel notch and a drag, smoothed
// as the window draws by default; each redraw's wall time.
CKurvexDoc OverBudget(bool bPolar) {
    CKurvexDoc doc;
    doc.OnNewDocument();
    CGraph graph;
    if (bPolar) {
        graph.m_nKind = GK_POLAR;
        graph.m_strExprR = "sin(4a)";
        graph.m_dStart = 0.0;
        graph.m_dEnd = 1e9;
        graph.m_dStep = 0.01;
    } else {
        graph.m_strExpr = "sin(x)*x";
        graph.m_dStart = -1e6;
        graph.m_dEnd = 1e6;
        graph.m_dStep = 0.0001;
    }
    doc.m_graphs.SetAtGrow(0, graph);
    return doc;
}

void OverBudgetRedraw(benchmark::State& state, bool bPolar, Redraw redraw) {
    CKurvexDoc doc = OverBudget(bPolar);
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

BENCHMARK_CAPTURE(OverBudgetRedraw, PolarSin4aTo1e9_First, true, Redraw::First)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(OverBudgetRedraw, PolarSin4aTo1e9_Zoom, true, Redraw::Zoom)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(OverBudgetRedraw, PolarSin4aTo1e9_Drag, true, Redraw::Drag)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(OverBudgetRedraw, SinXTimesXOverTwoMillion_First, false, Redraw::First)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(OverBudgetRedraw, SinXTimesXOverTwoMillion_Zoom, false, Redraw::Zoom)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(OverBudgetRedraw, SinXTimesXOverTwoMillion_Drag, false, Redraw::Drag)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
