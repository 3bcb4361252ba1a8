/*
 * Passes each UTF-8 message on to a borrowed prompter as a QString.
 */
#include "platform/qt/PromptMessageSink.h"

#include <utility>

#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"

// Prompter and parent are only borrowed, so both must outlive the last ShowMessage.
CPromptMessageSink::CPromptMessageSink(CPrompter& prompter, QWidget* pParent, QString strCaption)
    : m_prompter(prompter), m_pParent(pParent), m_strCaption(std::move(strCaption)) {}

void CPromptMessageSink::ShowMessage(std::string_view utf8Text) {
    // The answer is dropped: with OK alone, even closing the box answers OK.
    m_prompter.MessageBox(m_pParent, m_strCaption, QStringFromUtf8(utf8Text), CPrompter::EIcon::EXCLAMATION,
                          CPrompter::EButtons::OK);
}
