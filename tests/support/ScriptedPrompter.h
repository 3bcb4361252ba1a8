#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QString>

#include "platform/qt/Prompter.h"

// A prompter for widget tests: every box, dialog and chooser is answered from a script that the
// test queued beforehand, in the order they come up, and every message box shown is kept. Anything
// that comes up without a queued answer fails the test (and is answered CANCEL, rejected or empty),
// so no test ever waits for a user.
//
// A dialog script gets the dialog shown (not modal) and drives it like a user: types into its
// controls, clicks its buttons. It may open further dialogs, which take the next scripts. A dialog
// its script leaves open is a failure and is rejected.
class CScriptedPrompter : public CPrompter {
public:
    struct CShownMessage {
        QString m_strCaption;
        QString m_strText;
        EIcon m_nIcon = EIcon::NONE;
        EButtons m_nButtons = EButtons::OK;
    };
    using CDialogScript = std::function<void(QDialog&)>;

    // --- the script ---
    void AnswerMessage(EAnswer nAnswer) { m_aMessageAnswers.push_back(nAnswer); }
    void AnswerDialog(CDialogScript script) { m_aDialogScripts.push_back(std::move(script)); }
    void AnswerFile(QString strPath) { m_aFileAnswers.push_back(std::move(strPath)); }
    void AnswerColor(std::optional<QColor> color) { m_aColorAnswers.push_back(color); }

    // What the script has not used yet; a test usually expects all of it used.
    bool IsScriptUsedUp() const;

    // Every message box shown so far, in order; and what file choosers were asked.
    std::vector<CShownMessage> m_aShown;
    std::vector<QString> m_aFileCaptions;

    // --- CPrompter ---
    EAnswer MessageBox(QWidget* pParent, const QString& strCaption, const QString& strText, EIcon nIcon,
                       EButtons nButtons) override;
    int ExecDialog(QDialog& dialog) override;
    QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFolder,
                            const QString& strFilter) override;
    QString GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strSuggested,
                            const QString& strFilter) override;
    std::optional<QColor> GetColor(QWidget* pParent, const QColor& crInitial, const QString& strCaption) override;

private:
    std::deque<EAnswer> m_aMessageAnswers;
    std::deque<CDialogScript> m_aDialogScripts;
    std::deque<QString> m_aFileAnswers;
    std::deque<std::optional<QColor>> m_aColorAnswers;
};
