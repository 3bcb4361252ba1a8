#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include "ScriptedPrompter.h"
#include "TestFolder.h"
#include "app/WindowApp.h"
#include "document/KurvexDoc.h"

class CMainFrame;
class QAction;

// Catches the pages the program asks the desktop to open, so no browser starts.
class CUrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> m_aUrls;
public slots:
    void Open(const QUrl& url) { m_aUrls.push_back(url); }
};

// A started window program on a settings store of its own (a fresh folder), its boxes answered by
// a scripted prompter and its web pages caught.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // Starts the program as with the command line's document (none: New).
    bool Start(const QString& strDocument = {});
    // Ends it as the user closes the window; false when the close was refused.
    bool CloseWindow();

    CMainFrame& Frame() const;
    CKurvexDoc& Doc() const { return m_pApp->Document(); }
    QAction& Action(int nId) const;
    // Triggers a command as a click on its menu item does.
    void Trigger(int nId) const;

    // A file in the test folder.
    QString Path(const std::string& name) const;
    // Writes a document with nGraphs graphs ("x", "x^2", ...) and the zoom into the test folder.
    QString WriteDocument(const std::string& name, int nGraphs, double dZoom = 100.0) const;
    // A value of the settings store as the program wrote it.
    QVariant Setting(const QString& strKey) const;

    CTestFolder m_folder;
    CScriptedPrompter m_prompter;
    CUrlCatcher m_urls;
    std::unique_ptr<CWindowApp> m_pApp;
};
