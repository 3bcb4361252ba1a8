#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

// What the kurvex command line asks for.
struct CCommandLine {
    QString m_strExport;  // the picture file; empty without --export
    QString m_strDocument;
    bool m_bPrint = false;  // --print or --print-to: print and end
    QString m_strPrinter;   // --print-to's printer; a name ending in .pdf is a PDF file
    std::int32_t m_nWidth = 800;
    std::int32_t m_nHeight = 600;
    std::int32_t m_nDpi = 96;
    bool m_bAliased = false;  // --aliased: the exact picture without smoothing
};

// The command line read: either something to run, or an end with an exit code and what to print
// (the help or the version on standard output, a usage error on standard error).
struct CParsedCommandLine {
    bool m_bRun = false;
    int m_nExitCode = 0;
    QString m_strOut;    // for standard output, as it stands
    QString m_strError;  // the usage error, one line without the program's name
    CCommandLine m_line;
};

// Reads the arguments (arguments[0] is the program). A plain function of its arguments: it prints
// nothing and needs no application object.
CParsedCommandLine ParseCommandLine(const QStringList& arguments);
