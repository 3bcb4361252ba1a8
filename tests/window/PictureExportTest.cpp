// "&Экспорт рисунка..." and "&Копировать рисунок": the sheet as the window shows it, to PNG, SVG and
// PDF files read back, and to the clipboard as an image and as SVG.
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>

#include "../platform/ImageDeviceContext.h"
#include "SheetEvents.h"
#include "WindowFixture.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/PictureExporter.h"
#include "window/WindowTools.h"

namespace {

// Each test starts a window on a document, answers the file chooser through m_prompter before the
// command asks, and then reads back what the export wrote.
class PictureExport : public WindowTest {
protected:
    // Reports failure by its result because a googletest ASSERT can leave only a void function;
    // callers wrap the call in ASSERT_TRUE.
    bool StartSheet() {
        if (!Start(WriteDocument("picture.kvx", 3, 150.0))) {
            return false;
        }
        SetSheetSize(Frame(), 640, 480);
        // These fields are written directly, which tells no view; the UpdateAllViews below has to
        // follow them before the sheet is compared.
        Doc().m_nOffsetX = 25;
        Doc().m_bScale = true;
        Doc().UpdateAllViews({CDocumentChange::EDITED});
        return true;
    }

    // RGB32 has no transparency and its pixels read back with alpha 255, so they can be compared
    // directly with qRgb values. The grab is in device pixels, not logical ones.
    QImage Shown() const { return Frame().View().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The answer is queued before the command is triggered, since the command asks for the name
    // while it runs. The result is the name as answered, which need not be the file written:
    // "plain" ends up as "plain.png".
    QString ExportFromTheMenu(const std::string& name) {
        const QString path = Path(name);
        m_prompter.AnswerFile(path);
        Trigger(ID_FILE_EXPORT_PICTURE);
        return path;
    }
};

TEST_F(PictureExport, ToPngIsTheSheetAsShown) {
    ASSERT_TRUE(StartSheet());
    const QString path = ExportFromTheMenu("sheet.png");
    EXPECT_EQ(m_prompter.m_aFileCaptions.back().toStdString(), "Экспорт рисунка");
    const QImage exported = QImage(path, "png").convertToFormat(QImage::Format_RGB32);
    const QImage shown = Shown();
    // The sizes are asserted before the pixels are compared, so a picture of the wrong size ends
    // the test here instead of showing up as a pixel count.
    ASSERT_EQ(exported.size(), QSize(Frame().View().DeviceWidth(), Frame().View().DeviceHeight()));
    ASSERT_EQ(exported.size(), shown.size());
    EXPECT_EQ(DifferingPixels(exported, shown), 0);
    // A successful export shows no message box.
    EXPECT_TRUE(m_prompter.m_aShown.empty());
}

TEST_F(PictureExport, ToSvgReadsBackAsAPictureOfTheSheetsSize) {
    ASSERT_TRUE(StartSheet());
    const QString path = ExportFromTheMenu("sheet.svg");
    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid());
    // In device pixels: twice the sheet's logical size at a device pixel ratio of 2.
    const QSize size(Frame().View().DeviceWidth(), Frame().View().DeviceHeight());
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), size));
    // Drawn at the size of its view box, one unit a pixel.
    QImage drawn(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the SVG may leave its background undrawn; without the
    // fill the count below would take leftovers for ink.
    drawn.fill(Qt::white);
    {
        // The block ends the painter before the pixels of the image are read.
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    // The vector picture covers the same pixels as the screen within a line's width: most of the
    // inked pixels of the screen are inked in it too.
    const QImage shown = Shown();
    // Counts one way only: nMatched is the part of the screen's ink that the SVG has at the same
    // pixel. Any pixel that is not pure white is ink, the pale edge of a smoothed line included.
    int nInked = 0;
    int nMatched = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != qRgb(255, 255, 255)) {
                ++nInked;
                nMatched += drawn.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        }
    }
    // Keeps the share below from resting on a handful of pixels.
    EXPECT_GT(nInked, 1000);
    // More than eight tenths must match, in whole numbers: with 1005 inked pixels the bound is
    // 8040 / 10 = 804, so 805 matches are needed.
    EXPECT_GT(nMatched, nInked * 8 / 10);
}

TEST_F(PictureExport, ToPdfIsOnePageOfTheSheetsSize) {
    ASSERT_TRUE(StartSheet());
    const QString path = ExportFromTheMenu("sheet.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every PDF file begins with this mark; the page itself is checked through pdftoppm below.
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // A missing tool fails the test rather than skipping it.
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils) is needed to read the page back";
    QProcess process;
    // Rendering at the view's own resolution gives one page pixel for each device pixel: at 96
    // dots per inch, 640 pixels are 480 points, and 480 / 72 * 96 is 640 again.
    const QString dpi = QString::number(static_cast<int>(Frame().View().DevicePixelsPerInchX()));
    // With -singlefile the output name gets no page number, only the extension, so "page" becomes
    // "page.png".
    process.start(pdftoppm, {QStringLiteral("-r"), dpi, QStringLiteral("-png"), QStringLiteral("-singlefile"),
                             path, Path("page")});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0);
    const QImage page(Path("page.png"));
    ASSERT_FALSE(page.isNull());
    // One pixel of slack covers the rounding between pixels, points and back.
    EXPECT_NEAR(page.width(), Frame().View().DeviceWidth(), 1);
    EXPECT_NEAR(page.height(), Frame().View().DeviceHeight(), 1);
}

// Every raster format Qt's image writer has here is chosen by the extension and holds the sheet.
TEST_F(PictureExport, TheExtensionChoosesTheRasterFormat) {
    ASSERT_TRUE(StartSheet());
    // The upper-case entry checks that the case of the extension does not matter.
    QStringList extensions{QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("JPEG")};
    // Qt reads and writes webp through a plugin that may not be installed, so it is tried only
    // where the writer lists it.
    if (QImageWriter::supportedImageFormats().contains("webp")) {
        extensions.append(QStringLiteral("webp"));
    }
    const QImage shown = Shown();
    for (const QString& extension : extensions) {
        SCOPED_TRACE(extension.toStdString());
        const QString path = ExportFromTheMenu("sheet." + extension.toStdString());
        QImageReader reader(path);
        // The reader calls the format "jpeg" whichever spelling the file name has, so "jpg" is
        // mapped and "JPEG" merely lowered.
        EXPECT_EQ(reader.format(), extension.toLower() == QStringLiteral("jpg") ? QByteArray("jpeg")
                                                                               : extension.toLower().toLatin1());
        const QImage exported = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(exported.size(), shown.size());
        // The other formats are held to the size alone, as their compression may change pixels.
        if (extension == QStringLiteral("bmp")) {
            EXPECT_EQ(DifferingPixels(exported, shown), 0);  // lossless
        }
        // A known extension is kept as it is: "sheet.jpg" must not also lead to "sheet.jpg.png".
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".png")));
    }
    EXPECT_TRUE(m_prompter.m_aShown.empty());
}

TEST_F(PictureExport, AnUnknownExtensionIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(StartSheet());
    const QString path = ExportFromTheMenu("sheet.xyz");
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_NE(m_prompter.m_aShown[0].m_strText.toStdString().find("расширением"), std::string::npos)
        << m_prompter.m_aShown[0].m_strText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    // Nor may the name be treated like one without an extension, which gets ".png" added.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".png")));
}

TEST_F(PictureExport, ANameWithoutAnExtensionBecomesAPng) {
    ASSERT_TRUE(StartSheet());
    ExportFromTheMenu("plain");
    EXPECT_FALSE(QImage(Path("plain.png"), "png").isNull());
}

// The chooser returns "plain", so the file at risk is one the user never named there; the program
// has to ask about "plain.png" itself.
TEST_F(PictureExport, APictureThatTheAddedExtensionNamesIsReplacedOnlyWhenTheUserSaysSo) {
    ASSERT_TRUE(StartSheet());
    const QString kept = Path("plain.png");
    {
        // Text instead of a picture: reading it as PNG gives a null image, which is how the checks
        // below tell the old file from a new export. The block closes the file before the export
        // runs.
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier picture");
    }
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);
    ExportFromTheMenu("plain");
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_EQ(m_prompter.m_aShown[0].m_strText.toStdString(),
              QStringLiteral("Файл «%1» уже существует. Заменить его?").arg(kept).toStdString());
    EXPECT_TRUE(QImage(kept, "png").isNull());

    m_prompter.AnswerMessage(CPrompter::EAnswer::YES);
    ExportFromTheMenu("plain");
    // The list was not cleared, so two means one question for each export.
    EXPECT_EQ(m_prompter.m_aShown.size(), 2U);
    EXPECT_FALSE(QImage(kept, "png").isNull());
}

TEST_F(PictureExport, CancellingTheChooserWritesNothing) {
    ASSERT_TRUE(StartSheet());
    // An empty name stands for a cancelled chooser.
    m_prompter.AnswerFile(QString());
    Trigger(ID_FILE_EXPORT_PICTURE);
    EXPECT_TRUE(m_prompter.m_aShown.empty());
}

TEST_F(PictureExport, AFailureIsToldInAMessageBoxAndLeavesNoFile) {
    ASSERT_TRUE(StartSheet());
    m_prompter.AnswerMessage(CPrompter::EAnswer::OK);
    // The folder is never created, so the file cannot be opened for writing.
    const QString path = ExportFromTheMenu("no-such-folder/sheet.png");
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_EQ(m_prompter.m_aShown[0].m_nIcon, CPrompter::EIcon::EXCLAMATION);
    EXPECT_EQ(m_prompter.m_aShown[0].m_strCaption.toStdString(), "Kurvex");
    EXPECT_TRUE(m_prompter.m_aShown[0].m_strText.contains(QStringLiteral("no-such-folder")))
        << m_prompter.m_aShown[0].m_strText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The document's own file, by a link or by its name (a document named like a picture), is never
// written over: the message says why, and the document and its title stay as they were.
TEST_F(PictureExport, TheDocumentsOwnFileIsRefused) {
    for (const char* pDocument : {"doc.kvx", "plot.pdf"}) {
        SCOPED_TRACE(pDocument);
        const QString strDocument = WriteDocument(pDocument, 2);
        ASSERT_TRUE(Start(strDocument));
        // The lambda closes the file before the export starts, and its bytes are the reference for
        // every target below.
        const QByteArray before = [&] {
            QFile file(strDocument);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // The link's own name ends in ".png", so the extension gives no ground for refusal; only
        // following the link shows that it is the document.
        const QString strLink = Path(std::string(pDocument) + "-self.png");
        ASSERT_TRUE(QFile::link(strDocument, strLink));
        // One target for "doc.kvx", two for "plot.pdf", whose own name already has a picture's
        // extension.
        QStringList aTargets = {strLink};
        if (strDocument.endsWith(QStringLiteral(".pdf"))) {
            aTargets.append(strDocument);  // a picture's name already
        }
        for (const QString& strTarget : aTargets) {
            SCOPED_TRACE(strTarget.toStdString());
            // Cleared for each target, so that the count of one below belongs to this export
            // alone.
            m_prompter.m_aShown.clear();
            m_prompter.AnswerFile(strTarget);
            m_prompter.AnswerMessage(CPrompter::EAnswer::OK);
            Trigger(ID_FILE_EXPORT_PICTURE);
            ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
            EXPECT_NE(m_prompter.m_aShown[0].m_strText.toStdString().find("это файл самого документа"),
                      std::string::npos)
                << m_prompter.m_aShown[0].m_strText.toStdString();
            QFile file(strDocument);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
            EXPECT_FALSE(Doc().IsModified());
        }
        // Writing a new file over the link's name would have left a plain file here.
        EXPECT_TRUE(QFileInfo(strLink).isSymLink());
    }
}

TEST_F(PictureExport, CopyPutsTheSheetOnTheClipboardAsAnImageAndAsSvg) {
    ASSERT_TRUE(StartSheet());
    // Emptied first, so that nothing from an earlier copy can pass the checks.
    QApplication::clipboard()->clear();
    Trigger(ID_EDIT_COPY_PICTURE);
    Frame().Tools().Picture().FinishCopy();
    // The clipboard owns this object; it must not be deleted, and it may go away when the
    // clipboard changes.
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    ASSERT_TRUE(pData->hasImage());
    const QImage image = qvariant_cast<QImage>(pData->imageData()).convertToFormat(QImage::Format_RGB32);
    const QImage shown = Shown();
    ASSERT_EQ(image.size(), shown.size());
    EXPECT_EQ(DifferingPixels(image, shown), 0);
    ASSERT_TRUE(pData->hasFormat(QStringLiteral("image/svg+xml")));
    QSvgRenderer renderer(pData->data(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox().size(), shown.size());
}

}  // namespace
