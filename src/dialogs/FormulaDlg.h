#pragma once

#include "dialogs/ExchangeDialog.h"

class QLabel;

// A dialog that only shows a formula in static texts: no buttons; Esc, Enter or the close box end it.
class CFormulaDlg : public CExchangeDialog {
public:
    // The formula is written in a font half as large again as the other dialogs' (12 points to
    // their 8).
    CFormulaDlg(CPrompter& prompter, QWidget* pParent);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    // Loads the texts and sizes the dialog to them at once, before it is first painted.
    void OnInitDialog() override;

    // A static text of the formula with its id, accessible name and alignment.
    QLabel* NewText(const char* pszName, int nId, const QString& strName, const QString& strText,
                    Qt::Alignment alignment);
};
