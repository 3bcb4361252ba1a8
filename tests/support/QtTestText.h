#pragma once

#include <string>

#include <QString>

// A Qt text as UTF-8, for comparing with the program's quoted texts and for failure messages.
inline std::string Text(const QString& text) {
    return text.toStdString();
}
