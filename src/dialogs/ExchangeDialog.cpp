/*
 * Drives a dialog's data exchange and its one-time loading at the first show.
 */
#include "dialogs/ExchangeDialog.h"

#include "dialogs/DataExchange.h"

CExchangeDialog::CExchangeDialog(CPrompter& prompter, QWidget* pParent)
    : QDialog(pParent), m_prompter(prompter) {}

bool CExchangeDialog::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(m_prompter, this, bSaveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CExchangeDialog::OnInitDialog() {
    UpdateData(false);
}

void CExchangeDialog::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    // Hiding and showing again sends another show event; without the flag the reload would
    // overwrite what was typed.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}
