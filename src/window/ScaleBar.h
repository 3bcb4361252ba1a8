#pragma once

#include <cstdint>

#include <QWidget>

#include "document/DocumentView.h"
#include "document/ScaleBarState.h"

class CKurvexDoc;
class CZoomTarget;
class QLabel;
class QSlider;

// The zoom control: a slider of positions 1 to 100 and a label with the factor. The zoom is the
// position times the factor; pushing the thumb against an end changes the factor (a quarter at the
// left, double at the right) and puts the thumb back into the middle of the range, so the zoom goes
// on smoothly without a bound of its own. Every processed move hands the zoom to the window's zoom
// routine, which writes it into the document, marks it modified and updates its views.
//
// A view of the document: after New and Open, and after an edit whose zoom is not the one its thumb
// and factor give (the wheel, the keys, an undo), it shows the zoom by the rule of Open.
class CScaleBar : public QWidget, public CDocumentView {
    Q_OBJECT

public:
    CScaleBar(const CKurvexDoc& doc, CZoomTarget& zoom, QWidget* pParent);

    void OnUpdate(const CDocumentChange& change) override;

    // Factor, label and thumb; the position set is then the one processed last, so the thumb and
    // the zoom cannot disagree.
    void SetScaleBarState(const CScaleBarState& state);

    // The slider position that was processed last.
    std::int32_t LastPosition() const { return m_nLastPos; }

    double Factor() const { return m_dFactor; }
    QSlider& Slider() const { return *m_wndSlider; }
    QLabel& FactorLabel() const { return *m_wndFactor; }

public slots:
    // A change of the slider's position.
    void OnHScroll();

private:
    void ShowFactor(const QString& strFactor);

    QLabel* m_wndFactor = nullptr;
    QSlider* m_wndSlider = nullptr;
    double m_dFactor = 2.0;
    std::int32_t m_nLastPos = 0;
    const CKurvexDoc& m_doc;
    CZoomTarget& m_zoom;
};
