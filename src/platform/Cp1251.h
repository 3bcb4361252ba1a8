#pragma once

#include <string>
#include <string_view>

// The one converter between the Windows-1251 bytes of expressions and files and the UTF-8 text that
// the user sees. Byte 0x98, which the code page leaves unassigned, stands for U+0098 so that every
// byte string survives a round trip through UTF-8.

// Every byte string has a UTF-8 form; this cannot fail.
std::string Cp1251ToUtf8(std::string_view cp1251);

// Converts UTF-8 to Windows-1251. Fails on malformed UTF-8 and on a character the code page cannot
// hold; message then names the character (in Russian, UTF-8) and cp1251 is left unchanged.
bool Utf8ToCp1251(std::string_view utf8, std::string& cp1251, std::string& message);
