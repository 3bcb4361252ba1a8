/*
 * Turns clicks on two arrows and the Up and Down keys of the partner box into one signal,
 * DeltaPos. The arrows emit it when clicked, and an event filter catches the keys before the box
 * handles them. The box's text is not changed here; that is left to whoever receives the signal.
 */
#include "dialogs/SpinButtons.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CSpinButtons::CSpinButtons(QLineEdit* pPartner, QWidget* pParent) : QWidget(pParent), m_pPartner(pPartner) {
    NameControl(*this, "thicknessSpin", IDC_THICKNESS_SPIN);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    m_pUp = new QToolButton(this);
    m_pDown = new QToolButton(this);
    // The arrows are parts of the spin control, not controls of the template.
    m_pUp->setObjectName(QStringLiteral("thicknessUpButton"));
    m_pDown->setObjectName(QStringLiteral("thicknessDownButton"));
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    for (QToolButton* pButton : {m_pUp, m_pDown}) {
        // A click on an arrow must not take the focus from the box being edited.
        pButton->setFocusPolicy(Qt::NoFocus);
        // An arrow held down goes on clicking, and each click emits one more step.
        pButton->setAutoRepeat(true);
        // With their own height ignored, the two arrows share the height fixed below.
        pButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        pButton->setFixedWidth(pPartner->fontMetrics().height());
        pLayout->addWidget(pButton);
    }
    m_pUp->setAccessibleName(QStringLiteral("Толщина: больше"));
    m_pDown->setAccessibleName(QStringLiteral("Толщина: меньше"));
    setAccessibleName(QStringLiteral("Толщина"));
    connect(m_pUp, &QToolButton::clicked, this, [this] { emit DeltaPos(-1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { emit DeltaPos(+1); });
    pPartner->installEventFilter(this);
    setFixedHeight(pPartner->sizeHint().height());
}

bool CSpinButtons::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pPartner && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
            emit DeltaPos(nKey == Qt::Key_Up ? -1 : +1);
            // True ends the key's handling here, so the box does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
