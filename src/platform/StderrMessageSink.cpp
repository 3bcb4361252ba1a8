/*
 * Writes the message by its length, needing no terminating zero, and flushes it.
 */
#include "platform/StderrMessageSink.h"

#include <cstdio>

void CStderrMessageSink::ShowMessage(std::string_view utf8Text) {
    std::fwrite(utf8Text.data(), 1, utf8Text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
