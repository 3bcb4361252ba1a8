/*
 * Turns slider moves into a zoom and shows a zoom set elsewhere. OnHScroll lets ScaleBarStep
 * settle position and factor, remembers both and hands their product to the zoom target; the
 * document's update then comes back through OnUpdate, where that product is recognised as the
 * bar's own. Other zooms go through SetScaleBarState, which sets thumb, factor and label without a
 * signal.
 */
#include "window/ScaleBar.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include "document/KurvexDoc.h"
#include "platform/NumberText.h"
#include "platform/qt/QtText.h"
#include "window/ZoomTarget.h"

namespace {

constexpr std::int32_t FIRST_POSITION = 1;
constexpr std::int32_t LAST_POSITION = 100;

}  // namespace

CScaleBar::CScaleBar(const CKurvexDoc& doc, CZoomTarget& zoom, QWidget* pParent)
    : QWidget(pParent), m_doc(doc), m_zoom(zoom) {
    // The bar's layout in dialog units (a quarter of the average character width across, an
    // eighth of the font height down): "0" 8 wide, the slider 165, the factor 23; 15 high.
    const QFontMetrics metrics(font());
    // Adding half the divisor rounds to the nearest pixel: with an average width of 7, 165 units
    // give (1155 + 2) / 4 = 289.
    const auto across = [&](int units) { return (units * metrics.averageCharWidth() + 2) / 4; };
    const auto down = [&](int units) { return (units * metrics.height() + 4) / 8; };

    auto* pZero = new QLabel(QStringLiteral("0"), this);
    pZero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pZero->setFixedWidth(across(8));

    m_wndSlider = new QSlider(Qt::Horizontal, this);
    m_wndSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_wndSlider->setTickPosition(QSlider::NoTicks);
    m_wndSlider->setFocusPolicy(Qt::StrongFocus);
    m_wndSlider->setFixedWidth(across(165));
    {
        const QSignalBlocker blocker(m_wndSlider);
        m_wndSlider->setRange(FIRST_POSITION, LAST_POSITION);
        m_wndSlider->setValue(50);
    }
    m_wndSlider->setAccessibleName(QStringLiteral("Масштаб"));
    m_wndSlider->setAccessibleDescription(
        QStringLiteral("Масштаб листа: положение от 1 до 100, умноженное на множитель справа. "
                       "У краёв множитель меняется, и масштаб продолжается без предела."));

    m_wndFactor = new QLabel(QStringLiteral("100"), this);
    m_wndFactor->setObjectName(QStringLiteral("zoomFactor"));
    m_wndFactor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_wndFactor->setMinimumWidth(across(23));
    // No accessible name: a screen reader hears the factor itself, as it is shown.
    m_wndFactor->setAccessibleDescription(QStringLiteral("Множитель масштаба"));

    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(across(2));
    pLayout->addWidget(pZero);
    pLayout->addWidget(m_wndSlider);
    pLayout->addWidget(m_wndFactor);
    setMinimumHeight(down(15));
    setAccessibleName(QStringLiteral("Панель масштаба"));

    // Connected last, so that setting up the slider does not reach OnHScroll and change the
    // document.
    connect(m_wndSlider, &QSlider::valueChanged, this, &CScaleBar::OnHScroll);
}

void CScaleBar::OnHScroll() {
    const std::int32_t nPosition = m_wndSlider->value();
    // m_nLastPos starts at 0, below the slider's range, so the first move counts as new whatever
    // its position.
    if (nPosition == m_nLastPos) {
        return;
    }
    const CScaleBarStep step = ScaleBarStep(nPosition, m_dFactor);
    m_dFactor = step.m_dFactor;
    if (step.m_bFactorChanged) {
        ShowFactor(QStringFromUtf8(FormatFixed(m_dFactor, 3)));
    }
    if (step.m_nPosition != nPosition) {
        // Unblocked, setValue would call OnHScroll again while m_nLastPos is still the old
        // position, and the one move would be processed twice.
        const QSignalBlocker blocker(m_wndSlider);
        m_wndSlider->setValue(step.m_nPosition);
    }
    // Processed before the document hears of it, so the bar knows the zoom as its own.
    m_nLastPos = step.m_nPosition;
    m_zoom.SetZoomFromScaleBar(step.m_nPosition * m_dFactor);
}

void CScaleBar::OnUpdate(const CDocumentChange& change) {
    // The exact comparison works because both sides come from the same product: position 50 and
    // factor 2.0 sent 100.0, and 50 * 2.0 is computed again here.
    const bool bOwnZoom = m_doc.m_dZoom == m_nLastPos * m_dFactor;
    // A replaced document is shown whatever its zoom; an edit with an unusable zoom leaves the bar
    // as it was.
    if (change.m_nKind == CDocumentChange::REPLACED ||
        (change.m_nKind == CDocumentChange::EDITED && !bOwnZoom && IsUsableZoom(m_doc.m_dZoom))) {
        SetScaleBarState(ScaleBarStateForZoom(m_doc.m_dZoom));
    }
}

void CScaleBar::SetScaleBarState(const CScaleBarState& state) {
    m_dFactor = state.m_dFactor;
    ShowFactor(QStringFromUtf8(state.m_strLabel));
    {
        // With the signal on, merely showing a zoom would send it back and mark the document
        // modified.
        const QSignalBlocker blocker(m_wndSlider);
        m_wndSlider->setValue(state.m_nPosition);
    }
    m_nLastPos = state.m_nPosition;
}

void CScaleBar::ShowFactor(const QString& strFactor) {
    m_wndFactor->setText(strFactor);
}
