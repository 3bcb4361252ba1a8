// The QPainter device context under a stream of a million segments, and whole drawings of the sheet
// into images, on the offscreen platform. "frames" is the time of one iteration in 60 Hz frames
// (16.7 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "document/KurvexDoc.h"
#include "platform/qt/QtDeviceContext.h"
#include "view/SheetDrawing.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

void CountFrames(benchmark::State& state) {
    state.counters["frames"] = benchmark::Counter(
        FRAME_SECONDS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct LogicalPoint {
    std::int32_t x;
    std::int32_t y;
};

// A million samples of a graph on the 800 by 600 sheet of 96 dpi in inch mode (origin (416, -312),
// 100 logical units per graph unit), as the tracer hands them to the device context.
std::vector<LogicalPoint> MillionSamples(double (*f)(double)) {
    std::vector<LogicalPoint> points;
    const std::size_t count = 1'000'000;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = -3.0 + 6.0 * static_cast<double>(i) / static_cast<double>(count - 1);
        points.push_back(
            {static_cast<std::int32_t>(416.0 + x * 100.0), static_cast<std::int32_t>(-312.0 + f(x) * 100.0)});
    }
    return points;
}

double Smooth(double x) {
    return std::sin(x) * std::cos(x) + x * x;
}

// A curve that crosses the sheet two thousand times: neighbouring samples rarely share a pixel.
double Oscillating(double x) {
    return 2.5 * std::sin(x * 2000.0);
}

void Polyline(benchmark::State& state, double (*f)(double), std::int32_t penWidth, bool bAntialiasing,
              bool bOptimised) {
    const std::vector<LogicalPoint> points = MillionSamples(f);
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CQtDeviceContext dc(image, 96, 96, {.m_bAntialiasing = bAntialiasing, .m_bOptimised = bOptimised});
        dc.SetMapMode(MapMode::Inches);
        dc.SelectPen({.width = penWidth, .color = 0});
        dc.MoveTo(points[0].x, points[0].y);
        for (const LogicalPoint& p : points) {
            dc.LineTo(p.x, p.y);
        }
        dc.End();
        state.counters["drawn"] = static_cast<double>(dc.GetStats().m_nPointsDrawn);
        benchmark::DoNotOptimize(image.constBits());
    }
    CountFrames(state);
}

// Pen widths in logical units at 96 dpi: 1 is one pixel, 3 is three.
BENCHMARK_CAPTURE(Polyline, Smooth_Hairline_Optimised, Smooth, 1, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Polyline, Smooth_Hairline_Naive, Smooth, 1, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Polyline, Smooth_Pen3px_Optimised, Smooth, 3, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Polyline, Smooth_Pen3px_Naive, Smooth, 3, false, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Polyline, Smooth_Pen3pxAntialiased_Optimised, Smooth, 3, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Polyline, Smooth_Pen3pxAntialiased_Naive, Smooth, 3, true, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(Polyline, Oscillating_Hairline_Optimised, Oscillating, 1, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Polyline, Oscillating_Hairline_Naive, Oscillating, 1, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Polyline, Oscillating_Pen3px_Optimised, Oscillating, 3, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Polyline, Oscillating_Pen3px_Naive, Oscillating, 3, false, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

CGraph Graph(const char* expression, double step, RgbColor color) {
    CGraph graph;
    graph.m_strExpr = expression;
    graph.m_dStep = step;
    graph.m_crColor = color;
    return graph;
}

const char* const EXPRESSIONS[] = {"sin(x)*cos(x)+x^2", "x^3-2*x",   "sin(3*x)",     "exp(x/2)-2",
                                    "cos(x)^2",          "x/(1+x^2)", "sqrt(abs(x))", "th(x)*2",
                                    "lg(x^2+1)",         "sin(x^2)"};

void Sheet(benchmark::State& state, int width, int height, int graphs, double step) {
    CKurvexDoc doc;
    doc.OnNewDocument();
    for (int i = 0; i < graphs; ++i) {
        doc.m_graphs.SetAtGrow(
            i, Graph(EXPRESSIONS[i % 10], step, MakeRgb(static_cast<std::uint32_t>(25 * i), 0, 128)));
    }
    CSheetDrawing drawing;
    QImage image(width, height, QImage::Format_RGB32);
    for (auto _ : state) {
        CQtDeviceContext dc(image, 96, 96, {});
        drawing.OnDraw(dc, doc, width, height);
        dc.End();
        benchmark::DoNotOptimize(image.constBits());
    }
    CountFrames(state);
}

// Ten graphs of 100,000 samples each (-3 to 3 by 0.00006) on a full-HD sheet.
BENCHMARK_CAPTURE(Sheet, TenGraphsOf100k_1920x1080, 1920, 1080, 10, 0.00006)->Unit(benchmark::kMillisecond);
// A typical document: three graphs of 3,000 samples.
BENCHMARK_CAPTURE(Sheet, ThreeGraphsOf3k_1920x1080, 1920, 1080, 3, 0.002)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sheet, ThreeGraphsOf3k_800x600, 800, 600, 3, 0.002)->Unit(benchmark::kMillisecond);
// The new document: background, axes and ruler.
BENCHMARK_CAPTURE(Sheet, Default_1920x1080, 1920, 1080, 0, 0.1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sheet, Default_800x600, 800, 600, 0, 0.1)->Unit(benchmark::kMillisecond);

}  // namespace
