/*
 * Draws the sheet through Qt onto a paint device, onto an image in bands, or through a painter
 * already active. Each way hands a device context to CSheetDrawing::OnDraw; the two unbanded ones
 * build it here and draw only if it is active, while the banded one gets it from CBandedPainter.
 */
#include "view/qt/SheetPainter.h"

#include <QImage>

#include "platform/qt/BandedPainter.h"
#include "platform/qt/QtDeviceContext.h"
#include "view/SheetDrawing.h"

bool CSheetPainter::Paint(QPaintDevice& device, std::int32_t width, std::int32_t height,
                          double pixelsPerInchX, double pixelsPerInchY, CSheetDrawing& drawing,
                          const CKurvexDoc& doc, bool bSmooth) {
    CQtDeviceContext dc(device, pixelsPerInchX, pixelsPerInchY, {.m_bAntialiasing = bSmooth});
    if (!dc.IsActive()) {
        return false;
    }
    drawing.OnDraw(dc, doc, width, height);
    // Lines gathered during OnDraw reach the device only in End, so its result is the one to
    // return.
    return dc.End();
}

bool CSheetPainter::Paint(QImage& image, CBandedPainter& bands, std::int32_t width, std::int32_t height,
                          double pixelsPerInchX, double pixelsPerInchY, CSheetDrawing& drawing,
                          const CKurvexDoc& doc, bool bSmooth) {
    // The lambda holds the arguments by reference, so it may run only while this call lasts.
    return bands.Paint(image, pixelsPerInchX, pixelsPerInchY, {.m_bAntialiasing = bSmooth},
                       [&](CDeviceContext& dc) { drawing.OnDraw(dc, doc, width, height); });
}

bool CSheetPainter::Paint(QPainter& painter, std::int32_t width, std::int32_t height, double pixelsPerInchX,
                          double pixelsPerInchY, CSheetDrawing& drawing, const CKurvexDoc& doc,
                          bool bSmooth) {
    CQtDeviceContext dc(painter, pixelsPerInchX, pixelsPerInchY, {.m_bAntialiasing = bSmooth});
    if (!dc.IsActive()) {
        return false;
    }
    drawing.OnDraw(dc, doc, width, height);
    return dc.End();
}
