#pragma once

#include <string>
#include <string_view>

// Character classes and case as the C locale knows them, whatever the process locale: expression
// texts are Windows-1251 bytes, and only the ASCII letters and blanks take part in their rules.

// The blanks of the C locale: space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A copy of text with the letters A to Z in lower case; every other byte (Cyrillic letters
// included) stays as it is.
inline std::string AsciiLowerCase(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}
