#pragma once

#include <string_view>

#include <QString>

#include "platform/MessageSink.h"

class CPrompter;
class QWidget;

// The engine's and the document's messages as the program shows them: a modal box with the
// application's title as caption, an exclamation icon and an OK button, through the prompter.
class CPromptMessageSink : public CMessageSink {
public:
    CPromptMessageSink(CPrompter& prompter, QWidget* pParent, QString strCaption);
    void ShowMessage(std::string_view utf8Text) override;

private:
    CPrompter& m_prompter;
    QWidget* m_pParent;
    QString m_strCaption;
};
