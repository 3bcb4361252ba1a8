#pragma once

#include <QString>

// The program's name: the settings store's, the window title's, every message box's caption, the
// About box's and the exported files'.
inline QString ApplicationName() {
    return QStringLiteral("Kurvex");
}

// The maker's name, under which the settings store lies (~/.config/Quorvane/Kurvex.conf).
inline QString OrganisationName() {
    return QStringLiteral("Quorvane");
}
