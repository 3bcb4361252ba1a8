// Redraws of the sheet in the real window (CMainFrame on the offscreen platform, the sheet 1920 by
// 1080 at 96 dpi): a wheel notch over the sheet, which goes through the window's zoom routine (the
// document, the undo history, the scale bar, the views) and repaints at once, beside a mouse move
// of a drag, which also repaints at once. "frames" is one redraw in 60 Hz frames (16.7 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QWheelEvent>

#include "BenchDocument.h"
#include "app/WindowApp.h"
#include "platform/qt/QtPrompter.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/WindowTools.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;

// The started window program with graphs graphs of samples samples each, from -3 to 3, drawn once.
class CWindow {
public:
    CWindow(int graphs, int samples) : m_app(m_prompter) {
        m_app.InitInstance({});
        // The setting is stored: a window takes what the one before left.
        if (m_app.MainFrame().Tools().IsSmooth() != s_bSmooth) {
            m_app.MainFrame().Tools().OnSmooth();
        }
        CKurvexDoc& doc = m_app.Document();
        AddBenchmarkGraphs(doc, graphs, samples);
        CMainFrame& frame = m_app.MainFrame();
        for (int attempt = 0; attempt < 3 && frame.View().size() != QSize(WIDTH, HEIGHT); ++attempt) {
            frame.resize(frame.size() + (QSize(WIDTH, HEIGHT) - frame.View().size()));
            frame.layout()->activate();
            QApplication::processEvents();
        }
        doc.SetModifiedFlag();
        doc.UpdateAllViews({CDocumentChange::EDITED});
    }
    ~CWindow() { m_app.Document().SetModifiedFlag(false); }

    // Smoothing (on by default) for the windows made from now on.
    static inline bool s_bSmooth = true;

    CKurvexView& View() const { return m_app.MainFrame().View(); }
    CKurvexDoc& Doc() { return m_app.Document(); }
    bool IsFullHd() const { return View().size() == QSize(WIDTH, HEIGHT); }

private:
    CQtPrompter m_prompter;
    CWindowApp m_app;
};

void SendWheel(CKurvexView& view, QPoint pt, int angleDelta) {
    QWheelEvent event(QPointF(pt), QPointF(view.mapToGlobal(pt)), QPoint(), QPoint(0, angleDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

void SendMouse(CKurvexView& view, QEvent::Type type, QPoint pt, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pt), QPointF(view.mapToGlobal(pt)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void Finish(benchmark::State& state, const CWindow& window) {
    if (!window.IsFullHd()) {
        state.SkipWithError("the sheet could not be made 1920 by 1080");
    }
    state.counters["frames"] = benchmark::Counter(
        FRAME_SECONDS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One notch in, the next one out again, at a point off the centre.
void WheelZoom(benchmark::State& state, int graphs, int samples) {
    CWindow window(graphs, samples);
    const QPoint pt(1300, 400);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        SendWheel(window.View(), pt, iteration++ % 2 == 0 ? 120 : -120);
        window.View().PaintPending();  // the window paints at the next frame: time that paint too
    }
    Finish(state, window);
}

// A drag of a few pixels to and fro with the button held.
void Drag(benchmark::State& state, int graphs, int samples) {
    CWindow window(graphs, samples);
    const QPoint start(900, 500);
    SendMouse(window.View(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        SendMouse(window.View(), QEvent::MouseMove, start + QPoint(iteration++ % 2 == 0 ? 3 : 0, 0),
                  Qt::LeftButton);
        window.View().PaintPending();
    }
    SendMouse(window.View(), QEvent::MouseButtonRelease, start, Qt::NoButton);
    Finish(state, window);
}

// The redraw alone at the two zooms the wheel alternates between, without the routine.
void RepaintAtZoom(benchmark::State& state, int graphs, int samples) {
    CWindow window(graphs, samples);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        window.Doc().m_dZoom = iteration++ % 2 == 0 ? 100.0 * std::exp2(0.25) : 100.0;
        window.View().repaint();
    }
    Finish(state, window);
}
BENCHMARK_CAPTURE(RepaintAtZoom, TenGraphsOf100k, 10, 100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintAtZoom, FiveGraphsOf10k, 5, 10'000)->Unit(benchmark::kMillisecond);

// The same with smoothing off, the exact aliased drawing.
void Aliased(benchmark::State& state, void (*run)(benchmark::State&, int, int), int graphs, int samples) {
    CWindow::s_bSmooth = false;
    run(state, graphs, samples);
    CWindow::s_bSmooth = true;
}
BENCHMARK_CAPTURE(Aliased, WheelZoom_TenGraphsOf100k, WheelZoom, 10, 100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Aliased, Drag_TenGraphsOf100k, Drag, 10, 100'000)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(WheelZoom, TenGraphsOf100k, 10, 100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WheelZoom, TenGraphsOf1M, 10, 1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Drag, TenGraphsOf100k, 10, 100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Drag, TenGraphsOf1M, 10, 1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WheelZoom, FiveGraphsOf10k, 5, 10'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Drag, FiveGraphsOf10k, 5, 10'000)->Unit(benchmark::kMillisecond);

}  // namespace
