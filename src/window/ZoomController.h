#pragma once

#include <QObject>

#include "platform/DeviceContext.h"
#include "view/PointerZoom.h"
#include "window/ZoomTarget.h"

class CKurvexDoc;
class CKurvexView;
class CScaleBarLink;
class CUndoController;

// The one zoom routine of the window and its three sources: the scale bar, the mouse wheel over the
// sheet (2^(1/4) per notch, about the pointer) and Ctrl+"+" / Ctrl+"-" (about the centre). Each
// zoom writes the document's m_dZoom and offsets, marks it modified, joins the run of zoom steps in
// the undo history, shows the zoom on the scale bar by the rule of Open (unless the bar itself set
// it), and updates the views.
class CZoomController : public QObject, public CZoomTarget {
    Q_OBJECT

public:
    CZoomController(CKurvexDoc& doc, CKurvexView& view, CUndoController& undo, QObject* pParent = nullptr);

    void SetScaleBar(CScaleBarLink* pScaleBar) { m_pScaleBar = pScaleBar; }

    // The routine. bFromScaleBar: the bar already shows this zoom by its own rules.
    void SetZoom(double dZoom, CPoint ptOffset, bool bFromScaleBar);
    void SetZoomFromScaleBar(double dZoom) override;

    // A wheel turn of angleDelta (120 a notch; a trackpad's pixel delta the same way) at the device
    // pixel ptPixel of the sheet; false when the zoom could not change.
    bool OnWheel(CPoint ptPixel, double angleDelta);
    // Ctrl+"+" and Ctrl+"-": a notch in or out about the centre of the sheet.
    void OnZoomIn();
    void OnZoomOut();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool ZoomAt(CPoint ptPixel, double dFactor);

    CKurvexDoc& m_doc;
    CKurvexView& m_view;
    CUndoController& m_undo;
    CScaleBarLink* m_pScaleBar = nullptr;
    CPointerZoom m_pointer;
};
