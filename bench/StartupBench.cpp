// Start-up of the window program to the first paint of the sheet of a New document, on the
// offscreen platform: the settings and recent files read, the frame with its menus, bars, scale bar
// and status bar built, New carried out, the window shown and the sheet painted once. The
// application object itself (QApplication, the platform plugin, the fonts) is made once before;
// its cost is printed apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>

#include "app/WindowApp.h"
#include "platform/qt/QtPrompter.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"

namespace {

// Notes the first paint of the sheet.
class CFirstPaint : public QObject {
public:
    bool m_bPainted = false;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint && qobject_cast<CKurvexView*>(pWatched) != nullptr) {
            m_bPainted = true;
        }
        return false;
    }
};

void StartUpToFirstPaintOfNew(benchmark::State& state) {
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    qputenv("XDG_DATA_HOME", QFile::encodeName(settings.filePath(QStringLiteral("data"))));
    const QString server = settings.filePath(QStringLiteral("instance"));
    CQtPrompter prompter;
    CFirstPaint paint;
    QApplication::instance()->installEventFilter(&paint);
    for (auto _ : state) {
        paint.m_bPainted = false;
        auto pApp = std::make_unique<CWindowApp>(prompter, server);
        const bool bStarted = pApp->InitInstance(QString());
        // The window system shows the window from the event loop; the sheet paints when it does.
        for (int i = 0; bStarted && !paint.m_bPainted && i < 1000; ++i) {
            QApplication::processEvents();
        }
        if (!bStarted || !paint.m_bPainted) {
            state.SkipWithError("the window did not start and paint");
            break;
        }
        benchmark::DoNotOptimize(pApp->MainFrame().View().DeviceWidth());
        state.PauseTiming();
        pApp.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    QApplication::instance()->removeEventFilter(&paint);
}
BENCHMARK(StartUpToFirstPaintOfNew)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const auto before = std::chrono::steady_clock::now();
    QApplication application(argc, argv);
    const auto after = std::chrono::steady_clock::now();
    std::printf("QApplication: %.1f ms\n", std::chrono::duration<double, std::milli>(after - before).count());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
