#include "app/WindowApp.h"

#include <QSettings>

#include "app/AppSettings.h"
#include "app/KurvexView.h"
#include "app/MainFrame.h"
#include "app/WebHelp.h"

CWindowApp::CWindowApp(CPrompter& prompter) : m_prompter(prompter) {}

CWindowApp::~CWindowApp() = default;

bool CWindowApp::InitInstance(const QString& strDocument) {
    // The per-user store, "Quorvane" / "Kurvex", and its four recent files.
    m_pSettings = CAppSettings::Open();
    m_recent.ReadList(*m_pSettings);
    m_pHelp = std::make_unique<CWebHelp>(*m_pSettings);
    // The one document and its window with the bars and the sheet.
    m_pFrame = std::make_unique<CMainFrame>(m_doc, m_prompter, m_recent, *m_pHelp);
    // The command line: a new document, or the file named.
    const bool bReady = strDocument.isEmpty() ? m_pFrame->Framework().NewDocument()
                                              : m_pFrame->Framework().OpenDocumentFile(strDocument);
    if (!bReady) {
        return false;
    }
    m_pFrame->show();
    m_pFrame->View().repaint();
    return true;
}
