#include "dialogs/FormulaDlg.h"

#include <QKeyEvent>
#include <QLabel>

void CFormulaDlg::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    CExchangeDialog::keyPressEvent(pEvent);
}

QLabel* CFormulaDlg::NewText(const char* pszId, const QString& strName, const QString& strText,
                             Qt::Alignment alignment) {
    auto* pLabel = new QLabel(strText, this);
    pLabel->setObjectName(QString::fromLatin1(pszId));
    pLabel->setAccessibleName(strName);
    pLabel->setAlignment(alignment);
    pLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return pLabel;
}
