/*
 * Reads a number typed as an expression. On OK the text is converted to the code page, checked,
 * computed and stored in m_dX, and the dialog closes only if each step succeeds. A refusal puts
 * the focus back on the box and leaves m_dX as it was.
 */
#include "dialogs/ValueDlg.h"

#include <cmath>
#include <string>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialogs/OkCancelButtons.h"
#include "engine/Checker.h"
#include "engine/Evaluator.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/PromptMessageSink.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"

CValueDlg::CValueDlg(CPrompter& prompter, const QString& strX, QWidget* pParent)
    : QDialog(pParent), m_prompter(prompter) {
    setObjectName(QStringLiteral("value"));
    setWindowTitle(QStringLiteral("Значение в точке"));
    m_wndX = new QLineEdit(strX, this);
    m_wndX->setObjectName(QStringLiteral("x"));
    m_wndX->setAccessibleName(QStringLiteral("x"));
    m_wndX->selectAll();
    auto* pButtons = NewOkCancelButtons(*this);
    auto* pForm = new QFormLayout;
    // The ampersand makes Alt+X move the focus to the box.
    pForm->addRow(QStringLiteral("&x ="), m_wndX);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);
}

void CValueDlg::accept() {
    std::string strText;
    QString strMessage;
    CPromptMessageSink messages(m_prompter, this, ApplicationName());
    double dResult = 0.0;
    // As the editor's boxes: a text the code page cannot hold or the checker refuses gets its
    // message; one that cannot be computed (1/0) is refused without one.
    if (!Cp1251FromQString(m_wndX->text(), strText, strMessage)) {
        messages.ShowMessage(Utf8FromQString(strMessage));
        m_wndX->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The order matters: evaluation stops at the first failure, so a text the checker refuses is
    // not computed, and dResult is tested only after it has been computed.
    if (!CheckExpression(strText, "zero", messages) || !EvaluateExpression(0.0, strText, dResult, "zero") ||
        !std::isfinite(dResult)) {
        m_wndX->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_dX = dResult;
    QDialog::accept();
}
