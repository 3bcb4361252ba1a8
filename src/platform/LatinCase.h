#pragma once

#include <string>

// The letters A to Z in lower case and every other byte as it is, as the C locale lower-cases a
// Windows-1251 text (Cyrillic letters keep their case).
inline std::string LatinLowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}
