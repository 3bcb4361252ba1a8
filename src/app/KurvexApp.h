#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "app/CommandLine.h"

// The application: reads the command line and carries it out. With --export it draws the sheet of
// a document into a picture file and ends; otherwise it is where the main window starts.
// Exit codes: EXIT_OK, EXIT_FAILED (the document or the output could not be used), EXIT_USAGE
// (bad arguments), as kurvex-cli's (platform/ExitCodes.h).
class CKurvexApp {
public:
    // Qt ends the program when it cannot reach a display. An export needs none, so it always runs on
    // the offscreen platform, whatever DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM say; otherwise,
    // where there is no display and no platform is asked for, the offscreen one is chosen too. Must
    // run before the application object exists, on the program's own arguments.
    static void ChooseHeadlessPlatform(int argc, char** argv);

    // Carries out the command line (arguments()[0] is the program); returns the exit code.
    int InitInstance(const QStringList& arguments);

private:
    static void FilterHeadlessNotes(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static inline QtMessageHandler s_pfnPreviousHandler = nullptr;
    // No display was there to reach: the window cannot be shown.
    static inline bool s_bNoDisplay = false;

    int RunExport(const CCommandLine& line);
    int RunMainWindow(const CCommandLine& line);
};
