/*
 * Shows an integral as a written formula in a window that fits its content. The constructor places
 * a drawn sign and three texts in a two-column grid, and DoDataExchange ties those texts to the
 * string members.
 */
#include "dialogs/IntegralDlg.h"

#include <QGridLayout>
#include <QLabel>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/IntegralSign.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"

CIntegralDlg::CIntegralDlg(CPrompter& prompter, QWidget* pParent) : CFormulaDlg(prompter, pParent) {
    NameControl(*this, "integralDialog", IDD_INTEGRAL);
    setWindowTitle(QStringLiteral("Интеграл"));
    auto* pSign = new CIntegralSign(this);
    m_wndIntegrand = NewText("integrandText", IDC_INTEGRAND, QStringLiteral("Интеграл"), QString(),
                             Qt::AlignLeft | Qt::AlignVCenter);
    m_wndLower = NewText("lowerLimitText", IDC_LOWER_LIMIT, QStringLiteral("Нижний предел"), QString(),
                         Qt::AlignHCenter | Qt::AlignTop);
    m_wndUpper = NewText("upperLimitText", IDC_UPPER_LIMIT, QStringLiteral("Верхний предел"), QString(),
                         Qt::AlignHCenter | Qt::AlignBottom);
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
    // The sign is 11 units wide, so a 25-unit column leaves it about 7 units on either side even
    // when the limits are short.
    pGrid->setColumnMinimumWidth(0, DialogUnitsToPixels(this, 25, 0).width());
    pGrid->setColumnStretch(1, 1);
    // The window follows the layout's size hint: longer texts can widen it, and the user cannot
    // resize it.
    pGrid->setSizeConstraint(QLayout::SetFixedSize);
}

void CIntegralDlg::DoDataExchange(CDataExchange& dx) {
    // The differential, equals sign and value have no control of their own, so this string has to
    // carry them after the integrand.
    dx.Text(m_wndIntegrand, m_strIntegrand);
    dx.Text(m_wndLower, m_strLower);
    dx.Text(m_wndUpper, m_strUpper);
}
