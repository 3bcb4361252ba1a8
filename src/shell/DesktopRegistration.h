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
    // The same for the executable at strProgram. A path that no desktop entry can quote gets no
    // entry: the MIME type and the icon are still written.
    static void EnsureUserRegistration(const QString& strProgram);

    // The user's data folder the registration goes to.
    static QString UserDataFolder();

    // The desktop entry's Exec line for the executable at strProgram, quoted as desktop entries
    // quote: the path, then the one file to open. Empty for a path that cannot be quoted: one with a
    // control character (a newline would end the line and start a key of its own) or none at all.
    static QString ExecLine(const QString& strProgram);
};
