#pragma once

#include <memory>

#include <QString>

#include "document/KurvexDoc.h"
#include "window/RecentFileList.h"

class CAppSettings;
class CMainFrame;
class CPrompter;
class CRecoveryKeeper;
class CSingleInstance;
class CWebHelp;
class QTranslator;

// The windowed program: the settings store, the recent files, the one document and the main
// window, started in this order by InitInstance.
class CWindowApp {
public:
    // strServerName: where the running instance listens (a test gives its own).
    explicit CWindowApp(CPrompter& prompter, const QString& strServerName = {});
    ~CWindowApp();

    CWindowApp(const CWindowApp&) = delete;
    CWindowApp& operator=(const CWindowApp&) = delete;

    // Puts Qt's own dialogs into Russian (where Qt's translations are installed), sets up the
    // settings and the recent files, creates the window, carries out the command line
    // (no file: New; a file: Open) and shows the window. False when the document named on the
    // command line could not be opened: the message has been shown and the program ends.
    // A file is first offered to an instance that runs already; when it takes it, InitInstance is
    // false too and HandedOver() true: the program ends with the running instance's answer,
    // HandOverOpened().
    bool InitInstance(const QString& strDocument);
    bool HandedOver() const { return m_bHandedOver; }
    bool HandOverOpened() const { return m_bHandOverOpened; }

    // The print switches: prints strDocument on the printer named (a name ending in ".pdf" is a PDF
    // file; empty: the default printer) without showing a window, reporting on standard error.
    // The exit code: 0 printed, 1 when the document or the printer failed.
    static int PrintAndEnd(const QString& strDocument, const QString& strPrinter);

    CSingleInstance& SingleInstance() const { return *m_pInstance; }

    CKurvexDoc& Document() { return m_doc; }
    CMainFrame& MainFrame() const { return *m_pFrame; }
    CRecentFileList& RecentFiles() { return m_recent; }
    // The recovery copies of the document; null until InitInstance has got that far.
    CRecoveryKeeper* Recovery() const { return m_pRecovery.get(); }

private:
    CPrompter& m_prompter;
    std::unique_ptr<QTranslator> m_pQtTranslator;  // Qt's own texts in Russian, while installed
    std::unique_ptr<CAppSettings> m_pSettings;
    std::unique_ptr<CWebHelp> m_pHelp;
    CRecentFileList m_recent;
    CKurvexDoc m_doc;
    std::unique_ptr<CSingleInstance> m_pInstance;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<CRecoveryKeeper> m_pRecovery;  // after the frame: it goes first, at the normal end
    bool m_bHandedOver = false;
    bool m_bHandOverOpened = false;
};
