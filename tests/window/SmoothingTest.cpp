// "С&глаживание": antialiased curves on the screen and in export while it is on, the exact aliased
// picture while it is off; the setting survives a restart; `kurvex --export` smooths unless told
// --aliased.
#include <string>

#include <QImage>
#include <QProcess>

#include "SheetEvents.h"
#include "WindowFixture.h"
#include "shell/AppSettings.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/WindowTools.h"

namespace {

// Pixels that are neither the white sheet nor the black of the curves: the blend that smoothing
// leaves along a line.
int BlendedPixels(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int nBlended = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFFU;
            nBlended += pixel != 0xFFFFFFU && pixel != 0U ? 1 : 0;
        }
    }
    return nBlended;
}

class Smoothing : public WindowTest {
protected:
    // A document of two black curves and nothing else (no axes, ruler or scale text, whose letters
    // are smoothed in either mode).
    QString CurvesOnly() const {
        CKurvexDoc doc;
        doc.m_bAxes = false;
        doc.m_bRuler = false;
        for (const char* pszExpression : {"sin(3*x)*2", "x^2/3-1"}) {
            CGraph graph;
            graph.m_strExpr = pszExpression;
            doc.m_graphs.SetAtGrow(doc.m_graphs.GetSize(), graph);
        }
        std::string bytes;
        std::string message;
        EXPECT_TRUE(doc.WriteToBytes(bytes, message));
        const QString path = Path("curves.kvx");
        WriteFileBytes(path.toStdString(), bytes);
        return path;
    }

    QImage Shown() const { return Frame().View().grab().toImage(); }
};

TEST_F(Smoothing, IsOnAtFirstStartAndSmoothsTheCurvesOnTheScreen) {
    ASSERT_TRUE(Start(CurvesOnly()));
    SetSheetSize(Frame(), 640, 480);
    Frame().UpdateCommands();
    EXPECT_TRUE(Action(ID_VIEW_SMOOTH).isChecked());
    EXPECT_TRUE(Frame().View().IsSmooth());
    EXPECT_GT(BlendedPixels(Shown()), 500);

    Trigger(ID_VIEW_SMOOTH);
    EXPECT_FALSE(Action(ID_VIEW_SMOOTH).isChecked());
    EXPECT_FALSE(Frame().View().IsSmooth());
    EXPECT_EQ(BlendedPixels(Shown()), 0);
    EXPECT_EQ(Setting(QStringLiteral("Settings/bSmooth")).toInt(), 0);
    // Switching it changes no stored field of the document.
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(Smoothing, TheSettingSurvivesARestart) {
    ASSERT_TRUE(Start());
    Trigger(ID_VIEW_SMOOTH);
    ASSERT_TRUE(CloseWindow());
    m_pApp.reset();
    ASSERT_TRUE(Start());
    Frame().UpdateCommands();
    EXPECT_FALSE(Action(ID_VIEW_SMOOTH).isChecked());
    EXPECT_FALSE(Frame().View().IsSmooth());
    Trigger(ID_VIEW_SMOOTH);
    EXPECT_EQ(Setting(QStringLiteral("Settings/bSmooth")).toInt(), 1);
    ASSERT_TRUE(CloseWindow());
    m_pApp.reset();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().View().IsSmooth());
}

TEST_F(Smoothing, AnUnreadableSettingReadsAsOn) {
    {
        const auto settings = CAppSettings::Open();
        settings->setValue(QStringLiteral("Settings/bSmooth"), QStringLiteral("rather not"));
    }
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().View().IsSmooth());
}

// The picture exported from the window is the sheet as shown, smoothed or not.
TEST_F(Smoothing, TheWindowsExportFollowsIt) {
    ASSERT_TRUE(Start(CurvesOnly()));
    SetSheetSize(Frame(), 640, 480);
    for (const bool bSmooth : {true, false}) {
        SCOPED_TRACE(bSmooth);
        if (Frame().View().IsSmooth() != bSmooth) {
            Trigger(ID_VIEW_SMOOTH);
        }
        const QString path = Path(bSmooth ? "smooth.png" : "aliased.png");
        m_prompter.AnswerFile(path);
        Trigger(ID_FILE_EXPORT_PICTURE);
        const QImage exported = QImage(path).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(exported, Shown().convertToFormat(QImage::Format_RGB32));
        if (bSmooth) {
            EXPECT_GT(BlendedPixels(exported), 500);
        } else {
            EXPECT_EQ(BlendedPixels(exported), 0);
        }
    }
}

// Without a window, the export smooths as the window does by default; --aliased draws the exact
// picture, and means nothing without --export.
TEST_F(Smoothing, TheCommandLinesExportSmoothsUnlessAliased) {
    const QString document = CurvesOnly();
    const auto run = [](const QStringList& arguments) {
        QProcess kurvex;
        kurvex.start(QString::fromUtf8(KURVEX), arguments);
        EXPECT_TRUE(kurvex.waitForFinished(60000));
        return kurvex.exitCode();
    };
    ASSERT_EQ(run({QStringLiteral("--export"), Path("cli-smooth.png"), document}), 0);
    ASSERT_EQ(
        run({QStringLiteral("--export"), Path("cli-aliased.png"), QStringLiteral("--aliased"), document}), 0);
    EXPECT_GT(BlendedPixels(QImage(Path("cli-smooth.png"))), 500);
    EXPECT_EQ(BlendedPixels(QImage(Path("cli-aliased.png"))), 0);
    EXPECT_NE(run({QStringLiteral("--aliased"), document}), 0);
}

}  // namespace
