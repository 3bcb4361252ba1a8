#pragma once

#include <optional>

#include <QColor>
#include <QString>

class QDialog;
class QWidget;

// Every modal thing the program shows goes through here: message boxes, its own dialogs, the file
// and colour choosers. The window and the dialogs are handed a prompter; the program's is
// CQtPrompter, a test's answers each box from a script instead of waiting for a user.
class CPrompter {
public:
    enum class EIcon { NONE, INFORMATION, EXCLAMATION, QUESTION, STOP };
    enum class EButtons { OK, OK_CANCEL, YES_NO, YES_NO_CANCEL };
    enum class EAnswer { OK, CANCEL, YES, NO };

    virtual ~CPrompter() = default;

    // A message box with the given caption, text, icon and buttons; the button pressed. Closing the
    // box without a button answers CANCEL where there is one, else NO, else OK.
    virtual EAnswer MessageBox(QWidget* pParent, const QString& strCaption, const QString& strText, EIcon nIcon,
                               EButtons nButtons) = 0;

    // Runs a dialog modally; QDialog::Accepted or QDialog::Rejected.
    virtual int ExecDialog(QDialog& dialog) = 0;

    // The file chooser for opening and for saving; an empty string when the user cancels. strFilter
    // is a Qt name filter such as "Kurvex (*.kvx)".
    virtual QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFolder,
                                    const QString& strFilter) = 0;
    virtual QString GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strSuggested,
                                    const QString& strFilter) = 0;

    // The colour chooser; nothing when the user cancels.
    virtual std::optional<QColor> GetColor(QWidget* pParent, const QColor& crInitial, const QString& strCaption) = 0;
};
