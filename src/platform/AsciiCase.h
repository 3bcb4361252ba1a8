#pragma once

#include <string>

// The letters A to Z in lower case and nothing else, as the C locale knows them: how the checker
// and the drawing read a variable letter. Windows-1251 letters above 0x7F stay as they are.
inline std::string LowerCaseAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}
