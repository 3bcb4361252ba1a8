#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The application: reads the command line and carries it out. With --export it draws the sheet of
// a document into a picture file and ends; otherwise it is where the main window starts.
class CKurvexApp {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;  // the document or the output could not be used
    static constexpr int EXIT_USAGE = 2;   // bad arguments

    // Qt ends the program when it cannot reach a display; where there is none and no platform is
    // asked for, the offscreen one is chosen. Must run before the application object exists.
    static void ChooseHeadlessPlatform();

    // Carries out the command line (arguments()[0] is the program); returns the exit code.
    int InitInstance(const QStringList& arguments);

private:
    static void FilterHeadlessNotes(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static inline QtMessageHandler s_previousHandler = nullptr;
    // No display was there to reach: the window cannot be shown.
    static inline bool s_bNoDisplay = false;

    struct CommandLine {
        QString strExport;  // the picture file; empty without --export
        QString strDocument;
        bool bPrint = false;  // --print or --print-to: print and end
        QString strPrinter;   // --print-to's printer; a name ending in .pdf is a PDF file
        std::int32_t nWidth = 800;
        std::int32_t nHeight = 600;
        std::int32_t nDpi = 96;
    };

    // False with the exit code to end with (a usage error or the help).
    bool ParseCommandLine(const QStringList& arguments, CommandLine& line, int& exitCode);
    int RunExport(const CommandLine& line);
    int RunMainWindow(const CommandLine& line);
};
