#pragma once

#include <QString>

// The program's place on the user's desktop: a desktop entry that starts the running executable, the
// MIME type of ".kvx" files ("Kurvex Document") and the program icon, all under the user's data
// folder ($XDG_DATA_HOME, else ~/.local/share). Made sure of at every start; only what is missing or
// different is written, and then the desktop's caches are refreshed by their own tools where they
// are installed. Nothing here reports a failure: the program runs the same without it.
class CDesktopRegistration {
public:
    static void EnsureUserRegistration();

    // The user's data folder the registration goes to.
    static QString UserDataFolder();

    // The desktop entry's Exec line for the executable at strProgram, quoted as desktop entries
    // quote: the path, then the one file to open.
    static QString ExecLine(const QString& strProgram);
};
