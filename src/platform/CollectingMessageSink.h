#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageSink.h"

// Keeps every message it is given, in order, for whoever shows them later (or for a test).
class CCollectingMessageSink : public CMessageSink {
public:
    void ShowMessage(std::string_view utf8Text) override { m_aMessages.emplace_back(utf8Text); }

    const std::vector<std::string>& Messages() const { return m_aMessages; }
    void Clear() { m_aMessages.clear(); }

private:
    std::vector<std::string> m_aMessages;
};
