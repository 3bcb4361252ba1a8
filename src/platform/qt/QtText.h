#pragma once

#include <string>
#include <string_view>

#include <QString>

// Where the program's byte strings meet Qt's text: expressions and file strings are Windows-1251
// bytes, messages of the core are UTF-8; widgets show QString. Every crossing goes through here
// (and through Cp1251.h, which does the code page itself).

QString QStringFromUtf8(std::string_view utf8);
std::string Utf8FromQString(const QString& text);

// Windows-1251 bytes as the user sees them; cannot fail.
QString QStringFromCp1251(std::string_view cp1251);

// Typed text to Windows-1251 bytes. Fails on a character the code page cannot hold; message then
// names it (Russian) and cp1251 is left unchanged.
bool Cp1251FromQString(const QString& text, std::string& cp1251, QString& message);
