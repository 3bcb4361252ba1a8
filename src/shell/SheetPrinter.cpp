#include "shell/SheetPrinter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include "document/KurvexDoc.h"
#include "platform/CollectingMessageSink.h"
#include "platform/FileIo.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/PromptMessageSink.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"
#include "view/SheetDrawing.h"
#include "view/qt/SheetPainter.h"

namespace {

// The resolution drag offsets are taken at when no screen is known.
constexpr double DEFAULT_SCREEN_DPI = 96.0;

std::int32_t ClampToInt32(double d) {
    constexpr double LOW = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGH = std::numeric_limits<std::int32_t>::max();
    if (!(d >= LOW)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(std::min(std::round(d), HIGH));
}

std::string CannotPrint(const QPrinter& printer) {
    const QString strText =
        printer.outputFileName().isEmpty()
            ? QStringLiteral("Не удалось начать печать на принтере «%1».").arg(printer.printerName())
            : QStringLiteral("Не удалось напечатать в файл «%1».").arg(printer.outputFileName());
    return Utf8FromQString(strText);
}

}  // namespace

double CSheetPrinter::ScreenDpi() {
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    // The window draws and drags in device pixels: at a pixel ratio of 2 an inch has twice the
    // logical dots.
    const double dpi = pScreen != nullptr ? pScreen->logicalDotsPerInch() * pScreen->devicePixelRatio() : 0.0;
    return dpi > 0.0 ? dpi : DEFAULT_SCREEN_DPI;
}

QPointF CSheetPrinter::OriginOnPage(const QPrinter& printer, int nOffsetX, int nOffsetY, double screenDpi) {
    return OriginOnPage(printer.paperRect(QPrinter::DevicePixel), printer.pageRect(QPrinter::DevicePixel),
                        printer.logicalDpiX(), printer.logicalDpiY(), nOffsetX, nOffsetY, screenDpi);
}

QPointF CSheetPrinter::OriginOnPage(const QRectF& rcPaper, const QRectF& rcPage, double dpiX, double dpiY,
                                    int nOffsetX, int nOffsetY, double screenDpi) {
    // The painter's origin is the printable area's top-left (the paper's with full-page printing).
    const QPointF ptCentre = rcPaper.center() - rcPage.topLeft();
    return {ptCentre.x() + nOffsetX * (dpiX / screenDpi), ptCentre.y() + nOffsetY * (dpiY / screenDpi)};
}

bool CSheetPrinter::Print(const CKurvexDoc& doc, QPrinter& printer, CMessageSink& messages) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        return PrintToFile(doc, printer, messages);
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        messages.ShowMessage(CannotPrint(printer));
        return false;
    }
    DrawPage(doc, painter, printer.paperRect(QPrinter::DevicePixel), printer.pageRect(QPrinter::DevicePixel),
             printer.logicalDpiX(), printer.logicalDpiY(), messages);
    if (!painter.end()) {
        messages.ShowMessage(CannotPrint(printer));
        return false;
    }
    return true;
}

bool CSheetPrinter::PrintToFile(const CKurvexDoc& doc, const QPrinter& printer, CMessageSink& messages) {
    // The page is made in memory and written by the program's one writer, so that a full disk or a
    // target that is not a regular file is reported and an old file stays whole.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        QPainter painter;
        if (!painter.begin(&writer)) {
            messages.ShowMessage(CannotPrint(printer));
            return false;
        }
        const int nDpi = writer.resolution();
        DrawPage(doc, painter, writer.pageLayout().fullRectPixels(nDpi), writer.pageLayout().paintRectPixels(nDpi),
                 writer.logicalDpiX(), writer.logicalDpiY(), messages);
        if (!painter.end()) {
            messages.ShowMessage(CannotPrint(printer));
            return false;
        }
    }
    std::string message;
    if (!WriteFileAtomically(QFile::encodeName(printer.outputFileName()).toStdString(),
                             std::string_view(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size())),
                             message)) {
        messages.ShowMessage(Utf8FromQString(QStringLiteral("Не удалось напечатать в файл «%1»: ").arg(printer.outputFileName())) +
                             message + ".");
        return false;
    }
    return true;
}

void CSheetPrinter::DrawPage(const CKurvexDoc& doc, QPainter& painter, const QRectF& rcPaper, const QRectF& rcPageF,
                             int nDpiX, int nDpiY, CMessageSink& messages) const {
    const QRect rcPage = rcPageF.toAlignedRect();
    const std::int32_t nWidth = rcPage.width();
    const std::int32_t nHeight = rcPage.height();

    // The drawing puts the origin at the sheet's centre moved by the offset in device pixels; on
    // paper the offset is the printer's pixels of the window's physical drag, plus the step from
    // the printable area's centre to the paper's.
    CKurvexDoc page = doc;
    const QPointF ptOrigin =
        OriginOnPage(rcPaper, rcPageF, nDpiX, nDpiY, doc.m_nOffsetX, doc.m_nOffsetY, ScreenDpi());
    page.m_nOffsetX = ClampToInt32(ptOrigin.x() - nWidth / 2);
    page.m_nOffsetY = ClampToInt32(ptOrigin.y() - nHeight / 2);

    CSheetDrawing drawing(CSheetDrawing::ONE_DRAWING);  // one page: nothing kept
    CSheetPainter::Paint(painter, nWidth, nHeight, nDpiX, nDpiY, drawing, page, m_bSmooth);
    for (const std::string& strMessage : drawing.TakeMessages()) {
        messages.ShowMessage(strMessage);
    }
}

void CSheetPrinter::Preview(const CKurvexDoc& doc, CPrompter& prompter, QWidget* pParent) {
    QPrinter printer(QPrinter::HighResolution);
    if (m_pageLayout) {
        printer.setPageLayout(*m_pageLayout);
    }
    QPrintPreviewDialog dialog(&printer, pParent);
    dialog.setWindowTitle(QStringLiteral("Предварительный просмотр"));

    // The preview redraws its page whenever it is laid out anew; what the drawing had to say is
    // shown once, after the preview closes.
    CCollectingMessageSink collected;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* pPrinter) { Print(doc, *pPrinter, collected); });

    if (auto* pToolBar = dialog.findChild<QToolBar*>()) {
        pToolBar->addSeparator();
        QAction* pClose = pToolBar->addAction(QStringLiteral("&Закрыть"));
        pClose->setObjectName(QStringLiteral("61445"));
        pClose->setToolTip(QStringLiteral("Cancel Preview"));
        pClose->setStatusTip(QStringLiteral("Close print preview mode"));
        QObject::connect(pClose, &QAction::triggered, &dialog, &QDialog::reject);
    }
    prompter.ExecDialog(dialog);

    std::vector<std::string> aShown;
    CPromptMessageSink boxes(prompter, pParent, ApplicationName());
    for (const std::string& strMessage : collected.Messages()) {
        if (std::find(aShown.begin(), aShown.end(), strMessage) == aShown.end()) {
            aShown.push_back(strMessage);
            boxes.ShowMessage(strMessage);
        }
    }
}

void CSheetPrinter::PageSetup(QPrinter& printer, CPrompter& prompter, QWidget* pParent) {
    QPageSetupDialog dialog(&printer, pParent);
    if (prompter.ExecDialog(dialog) == QDialog::Accepted) {
        m_pageLayout = printer.pageLayout();
    }
}
