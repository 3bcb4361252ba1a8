#pragma once

#include <string_view>

// Where the engine's messages to the user go: a modal box in the GUI, standard error in the
// command-line tool, a list in tests. The text is UTF-8; "\n" is a line break.
class CMessageSink {
public:
    virtual ~CMessageSink() = default;
    virtual void ShowMessage(std::string_view utf8Text) = 0;
};
