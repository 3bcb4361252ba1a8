#pragma once

#include <optional>

#include <QPageLayout>
#include <QPointF>

class CKurvexDoc;
class CMessageSink;
class CPrompter;
class QPainter;
class QPrinter;
class QRectF;
class QWidget;

// Printing, print preview and page setup of the sheet. A page shows the sheet at its physical
// scale, as the window does: one graph unit at zoom 100 is one inch (or one centimetre) on paper.
// The sheet fills the page's printable area and its origin lies where the window has it relative
// to its centre: at the centre of the paper, moved by the drag offset converted from screen pixels
// to the same physical length. One page, always.
class CSheetPrinter {
public:
    // Draws the sheet of doc on one page of printer. The drawing's messages (an expression that
    // cannot be read, a range that cannot be covered) and a printer that cannot print go to
    // messages; false when nothing could be printed. A printer that prints into a PDF file makes
    // the page in memory and writes it with WriteFileAtomically: the file is whole or as it was.
    bool Print(const CKurvexDoc& doc, QPrinter& printer, CMessageSink& messages);

    // The print preview (QPrintPreviewDialog) of doc, run through the prompter; its own printer
    // takes the page settings of the last PageSetup. Messages of its drawings go to a box.
    void Preview(const CKurvexDoc& doc, CPrompter& prompter, QWidget* pParent);

    // The page setup dialog (QPageSetupDialog) of printer, through the prompter.
    void PageSetup(QPrinter& printer, CPrompter& prompter, QWidget* pParent);

    // Where the sheet's origin lies on a page of printer, in device pixels from the top-left of its
    // printable area, for a document dragged by (nOffsetX, nOffsetY) screen pixels of the given
    // resolution.
    static QPointF OriginOnPage(const QPrinter& printer, int nOffsetX, int nOffsetY, double screenDpi);
    // The same for a page of the given paper and printable rectangles and resolution.
    static QPointF OriginOnPage(const QRectF& rcPaper, const QRectF& rcPage, double dpiX, double dpiY, int nOffsetX,
                                int nOffsetY, double screenDpi);

    // The resolution of the screen that drag offsets are measured on (its logical dots per inch times
    // its device pixel ratio: the window drags in device pixels).
    static double ScreenDpi();

    // Antialiased curves and axes on the page (off until set).
    void SetSmooth(bool bSmooth) { m_bSmooth = bSmooth; }

private:
    bool PrintToFile(const CKurvexDoc& doc, const QPrinter& printer, CMessageSink& messages);
    void DrawPage(const CKurvexDoc& doc, QPainter& painter, const QRectF& rcPaper, const QRectF& rcPage, int nDpiX,
                  int nDpiY, CMessageSink& messages) const;

    std::optional<QPageLayout> m_pageLayout;  // chosen in the last accepted PageSetup
    bool m_bSmooth = false;
};
