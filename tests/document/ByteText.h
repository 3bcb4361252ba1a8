/*
 * Turns test bytes into text and back: Hex builds a byte string from digits, ToHex shows one, and
 * Int32Bytes lays out an integer for patching into a file.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Bytes written as hexadecimal pairs ("00 00 59 40"); blanks are ignored.
inline std::string Hex(std::string_view text) {
    std::string bytes;
    int high = -1;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            continue;
        }
        // high is -1 while no first digit is waiting; "59" sets it to 5, then pushes 5 * 16 + 9 =
        // 0x59.
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

// The same bytes as upper-case pairs separated by blanks, for readable failure messages.
inline std::string ToHex(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        // A signed char such as 0xF5 would shift to a negative index into DIGITS.
        const auto b = static_cast<unsigned char>(c);
        if (!text.empty()) {
            text += ' ';
        }
        text += DIGITS[b >> 4];
        text += DIGITS[b & 15];
    }
    return text;
}

// Least significant byte first: 0x1FF gives FF 01 00 00, and -1 gives FF four times.
inline std::string Int32Bytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    std::string bytes;
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    return bytes;
}
