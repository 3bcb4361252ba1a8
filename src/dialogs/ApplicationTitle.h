#pragma once

#include <QString>

// The caption of the program's own message boxes (the application's title).
inline QString ApplicationTitle() {
    return QStringLiteral("Kurvex");
}
