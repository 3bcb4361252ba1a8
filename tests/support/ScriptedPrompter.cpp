/*
 * Answers prompts from queues, so a widget test runs without a user. Each call takes the front
 * entry of the queue for its kind, and an empty queue records a test failure and gives a negative
 * answer, except for a box with only OK. Since the queues are separate, the order between, say, a
 * message box and a file chooser is not checked.
 */
#include "ScriptedPrompter.h"

#include <QDialog>

#include <gtest/gtest.h>

#include "platform/qt/QtText.h"

bool CScriptedPrompter::IsScriptUsedUp() const {
    return m_aMessageAnswers.empty() && m_aDialogScripts.empty() && m_aFileAnswers.empty() &&
           m_aColorAnswers.empty();
}

// The box is recorded before an answer is looked up, so unanswered boxes are in m_aShown too. A
// box with only OK also takes the front answer if one is queued: with YES queued, an OK box
// followed by a YES_NO box uses up YES on the first and fails on the second.
CPrompter::EAnswer CScriptedPrompter::MessageBox(QWidget*, const QString& strCaption, const QString& strText,
                                                 EIcon nIcon, EButtons nButtons) {
    m_aShown.push_back({strCaption, strText, nIcon, nButtons});
    if (m_aMessageAnswers.empty()) {
        if (nButtons != EButtons::OK) {
            ADD_FAILURE() << "unanswered message box: " << Utf8FromQString(strText);
            return nButtons == EButtons::YES_NO ? EAnswer::NO : EAnswer::CANCEL;
        }
        return EAnswer::OK;  // a box with only OK needs no answer
    }
    const EAnswer nAnswer = m_aMessageAnswers.front();
    m_aMessageAnswers.pop_front();
    return nAnswer;
}

int CScriptedPrompter::ExecDialog(QDialog& dialog) {
    if (m_aDialogScripts.empty()) {
        ADD_FAILURE() << "unscripted dialog: " << Utf8FromQString(dialog.windowTitle());
        return QDialog::Rejected;
    }
    // The script leaves the queue before it runs, because it may open a further dialog that
    // re-enters this method and must find the next script at the front.
    CDialogScript script = std::move(m_aDialogScripts.front());
    m_aDialogScripts.pop_front();
    // show() does not reset the result as exec() does, so a dialog object used before would
    // otherwise still report its earlier result if it is merely hidden.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    dialog.activateWindow();
    script(dialog);
    if (dialog.isVisible()) {
        ADD_FAILURE() << "the script left the dialog open: " << Utf8FromQString(dialog.windowTitle());
        dialog.reject();
    }
    return dialog.result();
}

QString CScriptedPrompter::GetOpenFileName(QWidget*, const QString& strCaption, const QString&, const QString&) {
    m_aFileCaptions.push_back(strCaption);
    if (m_aFileAnswers.empty()) {
        ADD_FAILURE() << "unanswered file chooser: " << Utf8FromQString(strCaption);
        return {};
    }
    QString strPath = m_aFileAnswers.front();
    m_aFileAnswers.pop_front();
    return strPath;
}

// Open and save choosers share one queue of answers and one list of captions, so a test queues
// paths in the order the choosers appear, whichever kind they are.
QString CScriptedPrompter::GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strSuggested,
                                           const QString& strFilter) {
    return GetOpenFileName(pParent, strCaption, strSuggested, strFilter);
}

// A queued nullopt stands for a cancelled chooser and returns the same value as an empty queue,
// but without a test failure.
std::optional<QColor> CScriptedPrompter::GetColor(QWidget*, const QColor&, const QString& strCaption) {
    if (m_aColorAnswers.empty()) {
        ADD_FAILURE() << "unanswered colour chooser: " << Utf8FromQString(strCaption);
        return std::nullopt;
    }
    std::optional<QColor> color = m_aColorAnswers.front();
    m_aColorAnswers.pop_front();
    return color;
}
