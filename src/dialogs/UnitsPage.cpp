/*
 * Offers the sheet's unit as two radio buttons and writes the choice straight into the caller's
 * options. The page holds a reference to them, not a copy, so they must outlive it. A new choice
 * reaches them when the base class reads the page back, on leaving it or on OK.
 */
#include "dialogs/UnitsPage.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogUnits.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"

CUnitsPage::CUnitsPage(CPrompter& prompter, CSheetOptions& options)
    : CPropertyPage(prompter, QStringLiteral("Единицы измерения")), m_options(options) {
    NameControl(*this, "unitsPage", IDD_UNITS_PAGE);
    m_wndInches = new QRadioButton(QStringLiteral("Дюймы"), this);
    NameControl(*m_wndInches, "inchesRadio", IDC_INCHES);
    m_wndCentimetres = new QRadioButton(QStringLiteral("Сантиметры"), this);
    NameControl(*m_wndCentimetres, "centimetresRadio", IDC_CENTIMETRES);
    auto* pLayout = new QVBoxLayout(this);
    const QSize margin = DialogUnitsToPixels(this, 15, 15);
    pLayout->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    for (QRadioButton* pButton : {m_wndInches, m_wndCentimetres}) {
        pButton->setAccessibleName(pButton->text());
        SetTemplateSize(pButton, 74, 14);
        pLayout->addWidget(pButton);
    }
    pLayout->addStretch();
    setTabOrder(m_wndInches, m_wndCentimetres);
    SetTemplateSize(this, 167, 100);
}

void CUnitsPage::DoDataExchange(CDataExchange& dx) {
    // The buttons in order: 0 inches, 1 centimetres.
    int nUnits = m_options.m_bInches ? 0 : 1;
    dx.Radio({m_wndInches, m_wndCentimetres}, nUnits);
    // This runs in both directions of the exchange: centimetres start as 1, and a 1 left by Radio
    // gives false again.
    m_options.m_bInches = nUnits == 0;
}
