#include "dialogs/PolarIntegralDlg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/IntegralSign.h"

namespace {

QLabel* NewText(const char* pszId, const QString& strName, const QString& strText, Qt::Alignment alignment,
                QWidget* pParent) {
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setObjectName(QString::fromLatin1(pszId));
    pLabel->setAccessibleName(strName);
    pLabel->setAlignment(alignment);
    pLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return pLabel;
}

}  // namespace

CPolarIntegralDlg::CPolarIntegralDlg(CPrompter& prompter, QWidget* pParent)
    : QDialog(pParent), m_prompter(prompter) {
    setObjectName(QStringLiteral("141"));
    setWindowTitle(QStringLiteral("Полярный интеграл"));
    const Qt::Alignment below = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment above = Qt::AlignHCenter | Qt::AlignBottom;
    const Qt::Alignment beside = Qt::AlignLeft | Qt::AlignVCenter;
    auto* pOuter = new CIntegralSign(this);
    m_wndLower = NewText("1011", QStringLiteral("Нижний предел угла"), QString(), below, this);
    m_wndUpper = NewText("1012", QStringLiteral("Верхний предел угла"), QString(), above, this);
    auto* pInner = new CIntegralSign(this);
    m_wndRLower = NewText("1013", QStringLiteral("Нижний предел радиуса"), QStringLiteral("0"), below, this);
    m_wndRUpper = NewText("1014", QStringLiteral("Верхний предел радиуса"), QString(), above, this);
    m_wndDiff = NewText("1054", QStringLiteral("Дифференциал угла"), QStringLiteral("d"), beside, this);
    m_wndResult = NewText("1061", QStringLiteral("Интеграл"), QStringLiteral("rdr="), beside, this);
    SetTemplateSize(m_wndResult, 95, 14);

    // The outer sign with its limits, the angle's differential, the inner sign with its limits, the
    // integrand and the value: the double integral as it is written on paper.
    auto* pGrid = new QGridLayout(this);
    pGrid->setHorizontalSpacing(DialogUnitsToPixels(this, 2, 0).width());
    pGrid->setVerticalSpacing(0);
    const QSize margin = DialogUnitsToPixels(this, 7, 7);
    pGrid->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    pGrid->addWidget(m_wndUpper, 0, 0);
    pGrid->addWidget(pOuter, 1, 0, Qt::AlignHCenter);
    pGrid->addWidget(m_wndLower, 2, 0);
    pGrid->addWidget(m_wndDiff, 1, 1);
    pGrid->addWidget(m_wndRUpper, 0, 2);
    pGrid->addWidget(pInner, 1, 2, Qt::AlignHCenter);
    pGrid->addWidget(m_wndRLower, 2, 2);
    pGrid->addWidget(m_wndResult, 1, 3);
    pGrid->setColumnMinimumWidth(0, DialogUnitsToPixels(this, 19, 0).width());
    pGrid->setColumnMinimumWidth(2, DialogUnitsToPixels(this, 18, 0).width());
    pGrid->setColumnStretch(3, 1);
    pGrid->setSizeConstraint(QLayout::SetFixedSize);
}

bool CPolarIntegralDlg::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(m_prompter, this, bSaveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CPolarIntegralDlg::DoDataExchange(CDataExchange& dx) {
    dx.Text(m_wndLower, m_strLower);
    dx.Text(m_wndRLower, m_strRLower);
    dx.Text(m_wndResult, m_strResult);
    dx.Text(m_wndUpper, m_strUpper);
    dx.Text(m_wndRUpper, m_strRUpper);
    dx.Text(m_wndDiff, m_strDiff);
}

void CPolarIntegralDlg::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    if (!m_bInitialised) {
        m_bInitialised = true;
        UpdateData(false);
    }
}

void CPolarIntegralDlg::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
