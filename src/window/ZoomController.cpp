/*
 * Changes the document's zoom and offsets from the wheel, the keys and the scale bar. The event
 * filter turns wheel events into ZoomAt and plain arrow keys into OnArrow; ZoomAt and the scale
 * bar meet in SetZoom, while OnFit and OnArrow write the fields themselves. Whichever way a change
 * is made, it ends by marking the document modified and telling its views.
 */
#include "window/ZoomController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QKeyEvent>
#include <QWheelEvent>

#include "document/KurvexDoc.h"
#include "document/ScaleBarState.h"
#include "view/SheetFit.h"
#include "view/SheetPixels.h"
#include "window/KurvexView.h"

CZoomController::CZoomController(CKurvexDoc& doc, CKurvexView& view, QObject* pParent)
    : QObject(pParent), m_doc(doc), m_view(view) {
    m_view.installEventFilter(this);
}

void CZoomController::SetZoom(double dZoom, CPoint ptOffset) {
    // Zoom and offsets are written before the views are told, so they do not draw the new zoom
    // with the old offset. ZOOM_KEY lets the undo history join a run of zooms into one step.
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
    // False means the document is untouched: no undo step appears and it is not marked modified.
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

// One notch about the centre, so the command zooms by the same factor as a notch of the wheel.
void CZoomController::OnZoomIn() {
    ZoomAt(CPointerZoom::CentrePixel(m_view.DeviceWidth(), m_view.DeviceHeight()),
           CPointerZoom::WheelZoomFactor(CPointerZoom::ANGLE_DELTA_PER_NOTCH));
}

void CZoomController::OnZoomOut() {
    ZoomAt(CPointerZoom::CentrePixel(m_view.DeviceWidth(), m_view.DeviceHeight()),
           CPointerZoom::WheelZoomFactor(-CPointerZoom::ANGLE_DELTA_PER_NOTCH));
}

void CZoomController::OnFit() {
    CGraphBox box;
    if (!CSheetFit::GraphBox(m_doc, m_view.Drawing().Expressions(), box)) {
        return;
    }
    const CSheetPixels pixels(m_doc.m_bInches, m_view.DevicePixelsPerInchX(), m_view.DevicePixelsPerInchY());
    const CSheetFitResult fit =
        CSheetFit::Fit(box, pixels, m_view.DeviceWidth(), m_view.DeviceHeight(), m_doc.m_dZoom);
    if (!IsUsableZoom(fit.m_dZoom)) {
        return;
    }
    // Written here rather than by SetZoom, whose merge key would let the fit join a run of wheel
    // zooms in one undo step.
    m_doc.m_dZoom = fit.m_dZoom;
    m_doc.m_nOffsetX = fit.m_ptOffset.x;
    m_doc.m_nOffsetY = fit.m_ptOffset.y;
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews({CDocumentChange::EDITED});
}

void CZoomController::OnArrow(int nKey) {
    const std::int64_t nStepX = m_view.DeviceWidth() / ARROW_DRAG_PARTS;
    const std::int64_t nStepY = m_view.DeviceHeight() / ARROW_DRAG_PARTS;
    // Summed in 64 bits, so an offset of 2147483600 moved by 100 becomes 2147483700 and is cut to
    // 2147483647 instead of overflowing.
    std::int64_t nX = m_doc.m_nOffsetX;
    std::int64_t nY = m_doc.m_nOffsetY;
    switch (nKey) {
        case Qt::Key_Left:
            nX -= nStepX;
            break;
        case Qt::Key_Right:
            nX += nStepX;
            break;
        case Qt::Key_Up:
            nY -= nStepY;
            break;
        case Qt::Key_Down:
            nY += nStepY;
            break;
        default:
            return;
    }
    // As a drag, the offsets stop at the ends of 32 bits.
    m_doc.m_nOffsetX = static_cast<std::int32_t>(std::clamp<std::int64_t>(nX, INT32_MIN, INT32_MAX));
    m_doc.m_nOffsetY = static_cast<std::int32_t>(std::clamp<std::int64_t>(nY, INT32_MIN, INT32_MAX));
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews({CDocumentChange::EDITED});
}

bool CZoomController::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == &m_view && pEvent->type() == QEvent::KeyPress) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const int nKey = pKey->key();
        // An arrow with a modifier is left to the view; a plain one is used up here.
        if (pKey->modifiers() == Qt::NoModifier &&
            (nKey == Qt::Key_Left || nKey == Qt::Key_Right || nKey == Qt::Key_Up || nKey == Qt::Key_Down)) {
            OnArrow(nKey);
            return true;
        }
    }
    if (pWatched != &m_view || pEvent->type() != QEvent::Wheel) {
        return QObject::eventFilter(pWatched, pEvent);
    }
    auto* pWheel = static_cast<QWheelEvent*>(pEvent);
    // A trackpad's pixel delta where there is one, else the wheel's angle; both in proportion.
    const QPoint delta = pWheel->pixelDelta().isNull() ? pWheel->angleDelta() : pWheel->pixelDelta();
    // Qt gives the position in logical pixels, the zoom needs device pixels: at a ratio of 1.5, x
    // = 101 gives 151.5, rounded to 152.
    const double ratio = m_view.devicePixelRatioF();
    const CPoint pixel{static_cast<std::int32_t>(std::lround(pWheel->position().x() * ratio)),
                       static_cast<std::int32_t>(std::lround(pWheel->position().y() * ratio))};
    // A purely sideways scroll has a y of 0 and leaves the zoom alone, yet the event counts as
    // handled.
    OnWheel(pixel, delta.y());
    pWheel->accept();
    return true;
}
