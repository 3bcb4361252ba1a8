#pragma once

#include <cstdint>

#include <QObject>

#include "platform/DeviceContext.h"
#include "view/PointerZoom.h"
#include "window/ZoomTarget.h"

class CKurvexDoc;
class CKurvexView;

// The one zoom routine of the window and its three sources: the scale bar, the mouse wheel over the
// sheet (2^(1/4) per notch, about the pointer) and Ctrl+"+" / Ctrl+"-" (about the centre). Each
// zoom writes the document's m_dZoom and offsets, marks it modified and tells the views of an edit
// in the run of zoom steps (ZOOM_KEY): the undo history joins it to the run, and the scale bar shows
// the zoom by the rule of Open unless the bar itself set it.
class CZoomController : public QObject, public CZoomTarget {
    Q_OBJECT

public:
    // The merge key of the zoom's runs (scale bar, wheel and keys alike).
    static constexpr std::uint32_t ZOOM_KEY = 1;

    CZoomController(CKurvexDoc& doc, CKurvexView& view, QObject* pParent = nullptr);

    // The routine.
    void SetZoom(double dZoom, CPoint ptOffset);
    void SetZoomFromScaleBar(double dZoom) override;

    // A wheel turn of angleDelta (120 a notch; a trackpad's pixel delta the same way) at the device
    // pixel ptPixel of the sheet; false when the zoom could not change.
    bool OnWheel(CPoint ptPixel, double angleDelta);
    // Ctrl+"+" and Ctrl+"-": a notch in or out about the centre of the sheet.
    void OnZoomIn();
    void OnZoomOut();

    // "&Вписать" (Ctrl+0): the zoom and drag that bring every shown graph onto the sheet (CSheetFit),
    // one undo step of its own; nothing when no shown graph has a point.
    void OnFit();
    // The arrow keys over the sheet: a drag by a tenth of its width or height, one undo step a key.
    // The sheet moves the way the arrow points.
    static constexpr int ARROW_DRAG_PARTS = 10;
    void OnArrow(int nKey);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool ZoomAt(CPoint ptPixel, double dFactor);

    CKurvexDoc& m_doc;
    CKurvexView& m_view;
    CPointerZoom m_pointer;
};
