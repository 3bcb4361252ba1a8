#pragma once

#include <memory>

#include <QString>

#include "app/RecentFileList.h"
#include "document/KurvexDoc.h"

class CMainFrame;
class CPrompter;
class CWebHelp;
class QSettings;

// The windowed program: the settings store, the recent files, the one document and the main
// window, started in this order by InitInstance.
class CWindowApp {
public:
    explicit CWindowApp(CPrompter& prompter);
    ~CWindowApp();

    CWindowApp(const CWindowApp&) = delete;
    CWindowApp& operator=(const CWindowApp&) = delete;

    // Sets up the settings and the recent files, creates the window, carries out the command line
    // (no file: New; a file: Open) and shows the window. False when the document named on the
    // command line could not be opened: the message has been shown and the program ends.
    bool InitInstance(const QString& strDocument);

    CKurvexDoc& Document() { return m_doc; }
    CMainFrame& MainFrame() const { return *m_pFrame; }
    CRecentFileList& RecentFiles() { return m_recent; }

private:
    CPrompter& m_prompter;
    std::unique_ptr<QSettings> m_pSettings;
    std::unique_ptr<CWebHelp> m_pHelp;
    CRecentFileList m_recent;
    CKurvexDoc m_doc;
    std::unique_ptr<CMainFrame> m_pFrame;
};
