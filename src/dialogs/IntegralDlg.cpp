#include "dialogs/IntegralDlg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/IntegralSign.h"

namespace {

QLabel* NewText(const char* pszId, const QString& strName, Qt::Alignment alignment, QWidget* pParent) {
    auto* pLabel = new QLabel(pParent);
    pLabel->setObjectName(QString::fromLatin1(pszId));
    pLabel->setAccessibleName(strName);
    pLabel->setAlignment(alignment);
    pLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return pLabel;
}

}  // namespace

CIntegralDlg::CIntegralDlg(CPrompter& prompter, QWidget* pParent) : QDialog(pParent), m_prompter(prompter) {
    setObjectName(QStringLiteral("131"));
    setWindowTitle(QStringLiteral("Интеграл"));
    auto* pSign = new CIntegralSign(this);
    m_wndIntegrand = NewText("1000", QStringLiteral("Интеграл"), Qt::AlignLeft | Qt::AlignVCenter, this);
    m_wndLower = NewText("1011", QStringLiteral("Нижний предел"), Qt::AlignHCenter | Qt::AlignTop, this);
    m_wndUpper = NewText("1012", QStringLiteral("Верхний предел"), Qt::AlignHCenter | Qt::AlignBottom, this);
    SetTemplateSize(m_wndIntegrand, 83, 11);

    // Limits below and above the sign, the integrand to its right.
    auto* pGrid = new QGridLayout(this);
    pGrid->setSpacing(0);
    const QSize margin = DialogUnitsToPixels(this, 8, 7);
    pGrid->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    pGrid->addWidget(m_wndUpper, 0, 0);
    pGrid->addWidget(pSign, 1, 0, Qt::AlignHCenter);
    pGrid->addWidget(m_wndLower, 2, 0);
    pGrid->addWidget(m_wndIntegrand, 1, 1);
    pGrid->setColumnMinimumWidth(0, DialogUnitsToPixels(this, 25, 0).width());
    pGrid->setColumnStretch(1, 1);
    pGrid->setSizeConstraint(QLayout::SetFixedSize);
}

bool CIntegralDlg::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(m_prompter, this, bSaveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CIntegralDlg::DoDataExchange(CDataExchange& dx) {
    dx.Text(m_wndIntegrand, m_strIntegrand);
    dx.Text(m_wndLower, m_strLower);
    dx.Text(m_wndUpper, m_strUpper);
}

void CIntegralDlg::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    if (!m_bInitialised) {
        m_bInitialised = true;
        UpdateData(false);
    }
}

void CIntegralDlg::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
