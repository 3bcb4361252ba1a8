#pragma once

#include <string_view>

#include "platform/MessageSink.h"

// Prints each message on standard error followed by a line break (headless runs, the command-line tool).
class CStderrMessageSink : public CMessageSink {
public:
    void ShowMessage(std::string_view utf8Text) override;
};
