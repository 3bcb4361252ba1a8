#include "view/qt/SheetPainter.h"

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
    return dc.End();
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
