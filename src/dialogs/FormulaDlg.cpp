/*
 * Gives formula dialogs a larger font, lets Enter close them, and creates their texts as
 * word-breaking labels that inherit that font from the dialog.
 */
#include "dialogs/FormulaDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>

#include "platform/qt/ControlName.h"
#include "dialogs/FormulaText.h"

CFormulaDlg::CFormulaDlg(CPrompter& prompter, QWidget* pParent) : CExchangeDialog(prompter, pParent) {
    QFont formulaFont = font();
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead: 11 *
    // 12 / 8 = 16.
    if (formulaFont.pointSizeF() > 0) {
        formulaFont.setPointSizeF(formulaFont.pointSizeF() * 12 / 8);
    } else {
        formulaFont.setPixelSize(formulaFont.pixelSize() * 12 / 8);
    }
    setFont(formulaFont);
}

void CFormulaDlg::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        // QDialog answers Enter by clicking a default button, and without one nothing would
        // happen.
        accept();
        return;
    }
    CExchangeDialog::keyPressEvent(pEvent);
}

void CFormulaDlg::OnInitDialog() {
    CExchangeDialog::OnInitDialog();
    if (layout() != nullptr) {
        // The texts have just been loaded, so the layout is recomputed now rather than at a later
        // event.
        layout()->activate();
    }
}

QLabel* CFormulaDlg::NewText(const char* pszName, int nId, const QString& strName, const QString& strText,
                             Qt::Alignment alignment) {
    auto* pLabel = new CFormulaText(strText, this);
    NameControl(*pLabel, pszName, nId);
    // No accessible name: a screen reader hears the value or limit itself, as it is shown, and
    // what it is as the description.
    pLabel->setAccessibleDescription(strName);
    pLabel->setAlignment(alignment);
    return pLabel;
}
