/*
 * Declares the blocking calls that ask the user something through Qt and hand the answer straight
 * back to the caller.
 */
#pragma once

#include "platform/qt/Prompter.h"

// The prompter of the running program: Qt's message box, file and colour dialogs, QDialog::exec.
class CQtPrompter : public CPrompter {
public:
    EAnswer MessageBox(QWidget* pParent, const QString& strCaption, const QString& strText, EIcon nIcon,
                       EButtons nButtons) override;
    // Gives back the dialog's own result code: QDialog::Accepted or Rejected, unless the dialog
    // ends with another through done().
    int ExecDialog(QDialog& dialog) override;
    QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFolder,
                            const QString& strFilter) override;
    QString GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strSuggested,
                            const QString& strFilter) override;
    std::optional<QColor> GetColor(QWidget* pParent, const QColor& crInitial, const QString& strCaption) override;
};
