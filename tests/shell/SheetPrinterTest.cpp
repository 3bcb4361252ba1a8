// Printing puts the sheet on paper at its physical scale: printed to a PDF file and read back with
// pdftoppm at a known resolution, one graph unit measures zoom/100 inches (or centimetres) on the
// page, and the origin lies at the paper's centre moved by the window's drag.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QImage>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "ImagePixels.h"
#include "CommandRunner.h"
#include "ScriptedPrompter.h"
#include "document/KurvexDoc.h"
#include "platform/CollectingMessageSink.h"
#include "shell/SheetPrinter.h"

namespace {

// Prints small documents through CSheetPrinter and measures the result, and drives its preview and
// page setup dialogs from a script. For the measurements, PrintAndRead turns a document into an
// image of the page, RunCentres reduces one row or column of it to the positions of the lines it
// crosses, and Nearest picks the line closest to where an axis is expected. Messages from drawing
// are gathered in a sink or in the scripted prompter, so that tests can count them.
constexpr int READ_DPI = 200;  // pdftoppm's resolution: a one-hundredth-inch line is two pixels
constexpr double CM_PER_INCH = 2.54;

bool IsInk(QRgb rgb) {
    return IsDark(MakeRgb(static_cast<std::uint32_t>(qRed(rgb)), static_cast<std::uint32_t>(qGreen(rgb)),
                          static_cast<std::uint32_t>(qBlue(rgb))),
                  150);
}
// Takes the solid core of the line only: pure red (255, 0, 0) matches, while white and an edge
// pixel blended half with white (255, 128, 128) fail on green and blue.
bool IsRed(QRgb rgb) {
    return qRed(rgb) > 150 && qGreen(rgb) < 120 && qBlue(rgb) < 120;
}

// The centres of the runs of matching pixels along a row (or a column) of the page.
std::vector<double> RunCentres(const QImage& page, bool bRow, int nIndex, bool (*matches)(QRgb)) {
    std::vector<double> aCentres;
    const int nLength = bRow ? page.width() : page.height();
    // -1 means that the scan is outside a run.
    int nStart = -1;
    // Goes one step past the last pixel, where bMatch is false, so that a run touching the edge of
    // the page is closed as well.
    for (int i = 0; i <= nLength; ++i) {
        const bool bMatch = i < nLength && matches(bRow ? page.pixel(i, nIndex) : page.pixel(nIndex, i));
        if (bMatch && nStart < 0) {
            nStart = i;
        } else if (!bMatch && nStart >= 0) {
            // The run covers nStart to i - 1. Pixels 826 and 827 are closed at i = 828 and give
            // (826 + 828 - 1) / 2 = 826.5.
            aCentres.push_back((nStart + i - 1) / 2.0);
            nStart = -1;
        }
    }
    return aCentres;
}

// A row may cross other lines than the one looked for, so the closest centre is taken. On a tie
// the earlier one stays; with no centres the result is empty, which callers must check before they
// use it.
std::optional<double> Nearest(const std::vector<double>& aCentres, double dExpected) {
    std::optional<double> best;
    for (const double d : aCentres) {
        if (!best || std::abs(d - dExpected) < std::abs(*best - dExpected)) {
            best = d;
        }
    }
    return best;
}

// A sheet with axes and ruler and the vertical line x = 1 drawn in red, parametrically.
CKurvexDoc LineDocument(double dZoom, bool bInches) {
    CKurvexDoc doc;
    doc.m_dZoom = dZoom;
    doc.m_bInches = bInches;
    doc.m_bAxes = true;
    doc.m_bRuler = true;
    CGraph line;
    line.m_nKind = GK_PARAMETRIC;
    line.m_strExprX = "1";
    line.m_strExprY = "t";
    line.m_crColor = MakeRgb(255, 0, 0);
    // The red line takes index 0, so tests that add a second graph put it at index 1.
    doc.m_graphs.SetAtGrow(0, line);
    return doc;
}

class SheetPrinter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString FilePath(const char* pName) const { return m_folder.filePath(QLatin1String(pName)); }

    void PdfPrinter(QPrinter& printer, const QString& strPath) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(strPath);
        // A fixed paper size keeps the expected page dimensions independent of the machine's
        // default printer.
        printer.setPageSize(QPageSize(QPageSize::A4));
    }

    // Prints doc to a PDF file and reads its one page back at READ_DPI.
    QImage PrintAndRead(const CKurvexDoc& doc, bool bFullPage = false) {
        QPrinter printer(QPrinter::HighResolution);
        const QString strPdf = FilePath("sheet.pdf");
        PdfPrinter(printer, strPdf);
        printer.setFullPage(bFullPage);
        CCollectingMessageSink messages;
        // These checks are EXPECT because a fatal ASSERT cannot be used in a function that returns
        // a value. When a step fails, the image is normally null, and callers assert on that.
        EXPECT_TRUE(m_printer.Print(doc, printer, messages));
        EXPECT_TRUE(messages.Messages().empty());
        const QString strTool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        EXPECT_FALSE(strTool.isEmpty()) << "poppler-utils is not installed";
        // With -singlefile the tool adds only the suffix to the given name and no page number,
        // which is why the result is read from page.png.
        const CommandResult result =
            RunCommand(strTool.toStdString(), {"-png", "-r", std::to_string(READ_DPI), "-singlefile",
                                               strPdf.toStdString(), FilePath("page").toStdString()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return QImage(FilePath("page.png"));
    }

    QTemporaryDir m_folder;
    CSheetPrinter m_printer;
};

struct CScaleCase {
    const char* pName;
    double dZoom;
    bool bInches;
    bool bFullPage = false;  // the painter's origin at the paper's corner instead of the margins'
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class SheetPrinterScale : public SheetPrinter, public ::testing::WithParamInterface<CScaleCase> {};

TEST_P(SheetPrinterScale, OneGraphUnitIsZoomOverAHundredUnitsOfPaper) {
    const CScaleCase& row = GetParam();
    const QImage page = PrintAndRead(LineDocument(row.dZoom, row.bInches), row.bFullPage);
    ASSERT_FALSE(page.isNull());
    // A4 at READ_DPI: 210 by 297 mm.
    EXPECT_NEAR(page.width(), 210.0 / 25.4 * READ_DPI, 2.0);
    // The expected page is about 1653.5 by 2338.6 pixels; the tolerance leaves room for rounding
    // to whole pixels.
    EXPECT_NEAR(page.height(), 297.0 / 25.4 * READ_DPI, 2.0);

    // At zoom 100 a unit is one inch, 200 pixels, or one centimetre, 200 / 2.54 = 78.7 pixels.
    const double dUnitPixels = row.dZoom / 100.0 * READ_DPI / (row.bInches ? 1.0 : CM_PER_INCH);
    // The centre is that of the whole sheet of paper, not of the area within the margins.
    const double dCentreX = page.width() / 2.0;
    const double dCentreY = page.height() / 2.0;

    // Half a unit above the x axis: the y axis and the red line, one unit to its right.
    const int nRow = static_cast<int>(dCentreY - dUnitPixels / 2);
    // On the x axis's own row the ink would join into one long run; away from it, the y axis is
    // crossed as a short run of its own.
    const std::optional<double> yAxis = Nearest(RunCentres(page, true, nRow, IsInk), dCentreX);
    const std::vector<double> aRed = RunCentres(page, true, nRow, IsRed);
    ASSERT_TRUE(yAxis.has_value());
    // Has to be fatal, as aRed[0] is read below. A second run would mean that something else on
    // the row was drawn in red.
    ASSERT_EQ(aRed.size(), 1U);
    EXPECT_NEAR(*yAxis, dCentreX, 2.0);
    // Measured from the y axis as found, so a small shift of the whole drawing does not count as
    // an error of scale. Two pixels are a hundredth of an inch.
    EXPECT_NEAR(aRed[0] - *yAxis, dUnitPixels, 2.0);

    // Half a unit left of the y axis: the x axis, at the paper's centre.
    const std::optional<double> xAxis =
        Nearest(RunCentres(page, false, static_cast<int>(dCentreX - dUnitPixels / 2), IsInk), dCentreY);
    ASSERT_TRUE(xAxis.has_value());
    EXPECT_NEAR(*xAxis, dCentreY, 2.0);
}

// The units come to 200, 400, 78.7, 196.9 and again 200 pixels. The last row expects the same as
// the first, because moving the painter's origin to the paper's corner must not move or scale the
// sheet.
const CScaleCase SCALES[] = {
    {"Inch100", 100.0, true},
    {"Inch200", 200.0, true},
    {"Centimetre100", 100.0, false},
    {"Centimetre250", 250.0, false},
    {"Inch100FullPage", 100.0, true, true},
};

INSTANTIATE_TEST_SUITE_P(Paper, SheetPrinterScale, ::testing::ValuesIn(SCALES),
                         [](const ::testing::TestParamInfo<CScaleCase>& row) {
                             return std::string(row.param.pName);
                         });

TEST_F(SheetPrinter, TheDragMovesTheOriginByItsPhysicalLength) {
    CKurvexDoc doc = LineDocument(100.0, true);
    const double dScreenDpi = CSheetPrinter::ScreenDpi();
    // Offsets are whole screen pixels. On a 96 dpi screen they become 96 and 48, which must move
    // the origin by 200 and 100 pixels on the page read back.
    doc.m_nOffsetX = static_cast<std::int32_t>(std::lround(dScreenDpi));      // an inch to the right
    doc.m_nOffsetY = static_cast<std::int32_t>(std::lround(dScreenDpi / 2));  // half an inch down
    const QImage page = PrintAndRead(doc);
    ASSERT_FALSE(page.isNull());
    // Worked out from the rounded offset that was stored, not from the ideal inch, so rounding at
    // a fractional screen resolution does not count as an error.
    const double dExpectedX = page.width() / 2.0 + doc.m_nOffsetX / dScreenDpi * READ_DPI;
    const double dExpectedY = page.height() / 2.0 + doc.m_nOffsetY / dScreenDpi * READ_DPI;

    // READ_DPI / 2 is half a graph unit here, since the document is at zoom 100 in inches; the row
    // lies clear of the x axis.
    const int nRow = static_cast<int>(dExpectedY - READ_DPI / 2);
    const std::optional<double> yAxis = Nearest(RunCentres(page, true, nRow, IsInk), dExpectedX);
    ASSERT_TRUE(yAxis.has_value());
    EXPECT_NEAR(*yAxis, dExpectedX, 2.0);
    const std::optional<double> xAxis =
        Nearest(RunCentres(page, false, static_cast<int>(dExpectedX - READ_DPI / 2), IsInk), dExpectedY);
    ASSERT_TRUE(xAxis.has_value());
    EXPECT_NEAR(*xAxis, dExpectedY, 2.0);
}

TEST_F(SheetPrinter, TheDrawingsMessagesGoToTheSink) {
    CKurvexDoc doc = LineDocument(100.0, true);
    CGraph broken;
    // The missing bracket makes the expression invalid. Printing still succeeds, and the fault is
    // reported once through the sink.
    broken.m_strExpr = "sin(x";
    doc.m_graphs.SetAtGrow(1, broken);
    QPrinter printer(QPrinter::HighResolution);
    PdfPrinter(printer, FilePath("messages.pdf"));
    CCollectingMessageSink messages;
    EXPECT_TRUE(m_printer.Print(doc, printer, messages));
    EXPECT_EQ(messages.Messages().size(), 1U);
}

TEST_F(SheetPrinter, APrinterThatCannotStartIsReported) {
    QPrinter printer(QPrinter::HighResolution);
    // The folder does not exist, so the PDF file cannot be created; the one message has to name
    // this path.
    const QString strPath = FilePath("no-such-folder/sheet.pdf");
    PdfPrinter(printer, strPath);
    CCollectingMessageSink messages;
    EXPECT_FALSE(m_printer.Print(LineDocument(100.0, true), printer, messages));
    ASSERT_EQ(messages.Messages().size(), 1U);
    EXPECT_NE(messages.Messages()[0].find(strPath.toStdString()), std::string::npos)
        << messages.Messages()[0];
}

struct CPreviewClose {
    const char* pName;
    bool bByAction;  // the toolbar's "Close print preview mode", else Escape
};

class SheetPrinterPreview : public SheetPrinter, public ::testing::WithParamInterface<CPreviewClose> {};

TEST_P(SheetPrinterPreview, ShowsOnePageAndCloses) {
    CScriptedPrompter prompter;
    // Set inside the callback to prove that the dialog was really offered. An ASSERT in the
    // callback leaves only the callback, and the test goes on after Preview returns.
    bool bSeen = false;
    prompter.AnswerDialog([&](QDialog& dialog) {
        bSeen = true;
        ASSERT_NE(qobject_cast<QPrintPreviewDialog*>(&dialog), nullptr);
        auto* pPreview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pPreview, nullptr);
        EXPECT_EQ(pPreview->pageCount(), 1);
        if (GetParam().bByAction) {
            // The action is looked up by its object name, so this fails if the toolbar's action is
            // renamed.
            auto* pClose = dialog.findChild<QAction*>(QStringLiteral("61445"));
            ASSERT_NE(pClose, nullptr);
            EXPECT_EQ(pClose->toolTip(), QStringLiteral("Cancel Preview"));
            EXPECT_EQ(pClose->statusTip(), QStringLiteral("Close print preview mode"));
            pClose->trigger();
        } else {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }
        // Either way of closing must take effect at once, while the callback is still running.
        EXPECT_FALSE(dialog.isVisible());
    });
    m_printer.Preview(LineDocument(100.0, true), prompter, nullptr);
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(prompter.IsScriptUsedUp());
    // A document that draws without fault brings up no message after the preview.
    EXPECT_TRUE(prompter.m_aShown.empty());
}

INSTANTIATE_TEST_SUITE_P(Close, SheetPrinterPreview,
                         ::testing::Values(CPreviewClose{"CloseButton", true},
                                           CPreviewClose{"Escape", false}),
                         [](const ::testing::TestParamInfo<CPreviewClose>& row) {
                             return std::string(row.param.pName);
                         });

TEST_F(SheetPrinter, PreviewShowsTheDrawingsMessageOnceAfterwards) {
    CKurvexDoc doc = LineDocument(100.0, true);
    CGraph broken;
    broken.m_strExpr = "sin(x";
    doc.m_graphs.SetAtGrow(1, broken);
    CScriptedPrompter prompter;
    prompter.AnswerDialog([](QDialog& dialog) {
        // A change of orientation lays the page out, and draws it, once more.
        if (auto* pPreview = dialog.findChild<QPrintPreviewWidget*>()) {
            pPreview->setLandscapeOrientation();
            pPreview->updatePreview();
        }
        dialog.reject();
    });
    // Queued after the dialog's answer, matching the order in which Preview must ask: first the
    // dialog, then the message.
    prompter.AnswerMessage(CPrompter::EAnswer::OK);
    m_printer.Preview(doc, prompter, nullptr);
    EXPECT_TRUE(prompter.IsScriptUsedUp());
    // The sheet has been drawn more than once by now, yet the broken graph's message may appear
    // only once.
    ASSERT_EQ(prompter.m_aShown.size(), 1U);
    EXPECT_EQ(prompter.m_aShown[0].m_strCaption, QStringLiteral("Kurvex"));
}

TEST_F(SheetPrinter, PageSetupOffersThePrintersPage) {
    QPrinter printer(QPrinter::HighResolution);
    PdfPrinter(printer, FilePath("setup.pdf"));
    const QPageLayout before = printer.pageLayout();
    CScriptedPrompter prompter;
    prompter.AnswerDialog([&](QDialog& dialog) {
        auto* pSetup = qobject_cast<QPageSetupDialog*>(&dialog);
        ASSERT_NE(pSetup, nullptr);
        // Comparing addresses shows that the dialog edits the caller's printer itself and not a
        // copy.
        EXPECT_EQ(pSetup->printer(), &printer);
        dialog.reject();
    });
    m_printer.PageSetup(printer, prompter, nullptr);
    EXPECT_TRUE(prompter.IsScriptUsedUp());
    // Cancelling must leave the size, margins and orientation as they were.
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(before));
}

}  // namespace
