// How long the real window (CMainFrame on the offscreen platform, the sheet 1920 by 1080 at 96 dpi)
// stays busy with what a user queues up on a big document: wheel notches and drag steps posted as
// the window system posts them while a paint runs, the copy of the picture (Ctrl+C), OK in the
// function list with nothing changed, and a close queued behind wheel notches. Each iteration is
// one freeze: from the first event to the moment the event loop is free again. "blocked_s" is that
// time; for the copy, "done_s" is when the pictures reached the clipboard.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "BenchDocument.h"
#include "app/WindowApp.h"
#include "platform/qt/QtPrompter.h"
#include "window/CommandIds.h"
#include "window/CommandTable.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"

namespace {

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
constexpr int SAMPLES = 20;  // a short graph: the cost is in the number of graphs

using CClock = std::chrono::steady_clock;

double SecondsSince(CClock::time_point start) {
    return std::chrono::duration<double>(CClock::now() - start).count();
}

// The program's own boxes and dialogs, answered as a user in a hurry does: a dialog with OK, the
// question about saving with "Нет".
class CHastyPrompter : public CQtPrompter {
public:
    EAnswer MessageBox(QWidget* /*pParent*/, const QString& /*strCaption*/, const QString& /*strText*/,
                       EIcon /*nIcon*/, EButtons /*nButtons*/) override {
        return EAnswer::NO;
    }
    int ExecDialog(QDialog& dialog) override {
        QTimer::singleShot(0, &dialog, [this, &dialog] {
            // "Изменить..." first where asked: the graph editor opens and closes with OK on top.
            auto* pChange = dialog.findChild<QAbstractButton*>(QStringLiteral("changeButton"));
            if (m_bChangeFirst && pChange != nullptr) {
                pChange->click();
            }
            if (auto* pOk = dialog.findChild<QAbstractButton*>(QStringLiteral("1"))) {
                pOk->click();
            } else {
                dialog.accept();
            }
        });
        return CQtPrompter::ExecDialog(dialog);
    }

    bool m_bChangeFirst = false;
};

// The started window program with graphs graphs, drawn once.
class CWindow {
public:
    explicit CWindow(int graphs) : m_app(m_prompter) {
        m_app.InitInstance({});
        AddBenchmarkGraphs(m_app.Document(), graphs, SAMPLES);
        CMainFrame& frame = m_app.MainFrame();
        for (int attempt = 0; attempt < 3 && frame.View().size() != QSize(WIDTH, HEIGHT); ++attempt) {
            frame.resize(frame.size() + (QSize(WIDTH, HEIGHT) - frame.View().size()));
            frame.layout()->activate();
            QApplication::processEvents();
        }
        m_app.Document().UpdateAllViews({CDocumentChange::EDITED});
        Drain();
    }
    ~CWindow() { m_app.Document().SetModifiedFlag(false); }

    CMainFrame& Frame() const { return m_app.MainFrame(); }
    CHastyPrompter& Prompter() { return m_prompter; }
    CKurvexDoc& Document() { return m_app.Document(); }
    CKurvexView& View() const { return Frame().View(); }
    bool IsFullHd() const { return View().size() == QSize(WIDTH, HEIGHT); }

    // Everything queued, and what it queued in turn (the paint).
    static void Drain() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }

    void PostWheel(QPoint pt, int angleDelta) const {
        QApplication::postEvent(&View(), new QWheelEvent(QPointF(pt), QPointF(View().mapToGlobal(pt)),
                                                         QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                                                         Qt::NoModifier, Qt::NoScrollPhase, false));
    }
    void PostMouse(QEvent::Type type, QPoint pt, Qt::MouseButtons buttons) const {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QApplication::postEvent(&View(), new QMouseEvent(type, QPointF(pt), QPointF(View().mapToGlobal(pt)),
                                                         button, buttons, Qt::NoModifier));
    }

private:
    CHastyPrompter m_prompter;
    CWindowApp m_app;
};

void Finish(benchmark::State& state, const CWindow& window, double seconds) {
    if (!window.IsFullHd()) {
        state.SkipWithError("the sheet could not be made 1920 by 1080");
    }
    state.counters["blocked_s"] = seconds;
}

// notches wheel notches, a few more in than out so the sheet ends elsewhere, then steps drag steps, all
// queued at once.
void WheelAndDrag(benchmark::State& state, int graphs, int notches, int steps) {
    CWindow window(graphs);
    double seconds = 0.0;
    for (auto _ : state) {
        const CClock::time_point start = CClock::now();
        for (int i = 0; i < notches; ++i) {
            window.PostWheel(QPoint(1300, 400), i <= notches / 2 ? 120 : -120);
        }
        if (steps > 0) {
            const QPoint from(900, 500);
            window.PostMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
            for (int i = 1; i <= steps; ++i) {
                window.PostMouse(QEvent::MouseMove, from + QPoint(i, i / 2), Qt::LeftButton);
            }
            window.PostMouse(QEvent::MouseButtonRelease, from + QPoint(steps, steps / 2), Qt::NoButton);
        }
        CWindow::Drain();
        seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
    }
    Finish(state, window, seconds);
}
BENCHMARK_CAPTURE(WheelAndDrag, Notches30Steps60_10kGraphs, 10'000, 30, 60)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WheelAndDrag, Notches100_1kGraphs, 1'000, 100, 0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Ctrl+C: until the command gives the event loop back, and until the clipboard holds the pictures.
void CopyPicture(benchmark::State& state, int graphs) {
    CWindow window(graphs);
    double seconds = 0.0;
    double done = 0.0;
    for (auto _ : state) {
        QApplication::clipboard()->clear();
        const CClock::time_point start = CClock::now();
        window.Frame().Commands().Action(ID_EDIT_COPY_PICTURE)->trigger();
        seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        for (;;) {
            const QMimeData* pData = QApplication::clipboard()->mimeData();
            if (pData != nullptr && pData->hasImage()) {
                break;
            }
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        done = SecondsSince(start);
    }
    Finish(state, window, seconds);
    state.counters["done_s"] = done;
}
BENCHMARK_CAPTURE(CopyPicture, 100kGraphs, 100'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// "Задание функций..." opened and closed with OK, nothing changed, with what follows it; with
// bChange, "Изменить..." on the current line first, the graph editor closed with OK unchanged.
void FunctionsUnchanged(benchmark::State& state, int graphs, bool bChange) {
    CWindow window(graphs);
    window.Prompter().m_bChangeFirst = bChange;
    double seconds = 0.0;
    for (auto _ : state) {
        const CClock::time_point start = CClock::now();
        window.Frame().Commands().Action(ID_FUNCTIONS)->trigger();
        CWindow::Drain();
        seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
    }
    Finish(state, window, seconds);
    state.counters["modified"] = window.Document().IsModified() ? 1 : 0;  // 0: the document stayed as it was
}
BENCHMARK_CAPTURE(FunctionsUnchanged, Ok_10Graphs, 10, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FunctionsUnchanged, Ok_100kGraphs, 100'000, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FunctionsUnchanged, Change_100kGraphs, 100'000, true)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A close asked for behind notches wheel notches: until the window is gone.
void CloseBehindWheel(benchmark::State& state, int graphs, int notches) {
    CWindow window(graphs);
    double seconds = 0.0;
    for (auto _ : state) {
        const CClock::time_point start = CClock::now();
        for (int i = 0; i < notches; ++i) {
            window.PostWheel(QPoint(1300, 400), i <= notches / 2 ? 120 : -120);
        }
        QMetaObject::invokeMethod(&window.Frame(), &QWidget::close, Qt::QueuedConnection);
        while (window.Frame().isVisible()) {
            QApplication::processEvents();
        }
        seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
    }
    Finish(state, window, seconds);
}
BENCHMARK_CAPTURE(CloseBehindWheel, Notches30_10kGraphs, 10'000, 30)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
