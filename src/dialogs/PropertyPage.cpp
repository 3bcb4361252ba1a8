/*
 * Moves a page's data between its members and controls through one DoDataExchange; the flag sets
 * the direction, false to fill the controls and true to read them, and a failed exchange gives
 * false.
 */
#include "dialogs/PropertyPage.h"

#include <utility>

#include "dialogs/DataExchange.h"

CPropertyPage::CPropertyPage(CPrompter& prompter, QString strCaption)
    : m_prompter(prompter), m_strCaption(std::move(strCaption)) {}

bool CPropertyPage::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(m_prompter, this, bSaveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CPropertyPage::OnInitDialog() {
    UpdateData(false);
}

bool CPropertyPage::OnSetActive() {
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
        return true;
    }
    return UpdateData(false);
}

bool CPropertyPage::OnKillActive() {
    return UpdateData(true);
}
