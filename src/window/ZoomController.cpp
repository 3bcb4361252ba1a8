#include "window/ZoomController.h"

#include <cmath>

#include <QWheelEvent>

#include "document/KurvexDoc.h"
#include "document/ScaleBarState.h"
#include "view/SheetPixels.h"
#include "window/KurvexView.h"

CZoomController::CZoomController(CKurvexDoc& doc, CKurvexView& view, QObject* pParent)
    : QObject(pParent), m_doc(doc), m_view(view) {
    m_view.installEventFilter(this);
}

void CZoomController::SetZoom(double dZoom, CPoint ptOffset) {
    m_doc.m_dZoom = dZoom;
    m_doc.m_nOffsetX = ptOffset.x;
    m_doc.m_nOffsetY = ptOffset.y;
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews({CDocumentChange::EDITED, ZOOM_KEY});
}

void CZoomController::SetZoomFromScaleBar(double dZoom) {
    SetZoom(dZoom, CPoint{m_doc.m_nOffsetX, m_doc.m_nOffsetY});
}

bool CZoomController::ZoomAt(CPoint ptPixel, double dFactor) {
    const CZoomView view{m_doc.m_dZoom, CPoint{m_doc.m_nOffsetX, m_doc.m_nOffsetY}, m_view.DeviceWidth(),
                         m_view.DeviceHeight()};
    const CSheetPixels pixels(m_doc.m_bInches, m_view.DevicePixelsPerInchX(), m_view.DevicePixelsPerInchY());
    const CZoomResult result = m_pointer.Zoom(view, pixels, dFactor, ptPixel);
    if (!result.m_bChanged || !IsUsableZoom(result.m_dZoom)) {
        return false;
    }
    SetZoom(result.m_dZoom, result.m_ptOffset);
    return true;
}

bool CZoomController::OnWheel(CPoint ptPixel, double angleDelta) {
    if (angleDelta == 0.0) {
        return false;
    }
    return ZoomAt(ptPixel, CPointerZoom::WheelZoomFactor(angleDelta));
}

void CZoomController::OnZoomIn() {
    ZoomAt(CPointerZoom::CentrePixel(m_view.DeviceWidth(), m_view.DeviceHeight()),
           CPointerZoom::WheelZoomFactor(CPointerZoom::ANGLE_DELTA_PER_NOTCH));
}

void CZoomController::OnZoomOut() {
    ZoomAt(CPointerZoom::CentrePixel(m_view.DeviceWidth(), m_view.DeviceHeight()),
           CPointerZoom::WheelZoomFactor(-CPointerZoom::ANGLE_DELTA_PER_NOTCH));
}

bool CZoomController::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched != &m_view || pEvent->type() != QEvent::Wheel) {
        return QObject::eventFilter(pWatched, pEvent);
    }
    auto* pWheel = static_cast<QWheelEvent*>(pEvent);
    // A trackpad's pixel delta where there is one, else the wheel's angle; both in proportion.
    const QPoint delta = pWheel->pixelDelta().isNull() ? pWheel->angleDelta() : pWheel->pixelDelta();
    const double ratio = m_view.devicePixelRatioF();
    const CPoint pixel{static_cast<std::int32_t>(std::lround(pWheel->position().x() * ratio)),
                       static_cast<std::int32_t>(std::lround(pWheel->position().y() * ratio))};
    OnWheel(pixel, delta.y());
    pWheel->accept();
    return true;
}
