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
    // A slider position and the factor it is processed with.
    struct CStep {
        std::int32_t m_nPosition = 50;
        double m_dFactor = 2.0;
        bool m_bFactorChanged = false;

        friend bool operator==(const CStep&, const CStep&) = default;
    };

    CScaleBar(const CKurvexDoc& doc, CZoomTarget& zoom, QWidget* pParent);

    // The end rules for a position p reached with factor f. At 1 the factor is quartered and the
    // thumb goes to 4; at 100 it is doubled and the thumb goes to 50; between, nothing changes.
    // The zoom stays a finite, positive, normal number: where the next factor would let some
    // position of the slider leave that range the factor is left alone, and a position whose zoom
    // would leave it (possible only for a factor read from a file) is moved back until it fits.
    static CStep Step(std::int32_t nPosition, double dFactor);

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
