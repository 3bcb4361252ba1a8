/*
 * Runs a window program inside a test without touching the user's settings, desktop registration
 * or browser. The constructor redirects these to the test folder and the URL catcher, and Start
 * then creates the program, so the redirects are in place before it reads anything. The helpers
 * reach the window through the running program, while WriteDocument and Setting work on files and
 * stored values beside it. The destructor undoes the URL handlers, ends the program and checks the
 * prompter's script.
 */
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QSettings>

#include "platform/CollectingMessageSink.h"
#include "shell/AppSettings.h"
#include "window/MainFrame.h"
#include "window/ScaleBar.h"

WindowTest::WindowTest() {
    // setPath affects only QSettings objects created afterwards, so both formats are redirected
    // before the program exists.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((m_folder.Root() / "settings").string()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString((m_folder.Root() / "settings").string()));
    for (const char* scheme : {"file", "http", "https"}) {
        QDesktopServices::setUrlHandler(QString::fromUtf8(scheme), &m_urls, "Open");
    }
    // The desktop registration of every start goes to the test's folder, not the user's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path("data")));
    // ... and so do the copies of unsaved changes.
    qputenv("XDG_STATE_HOME", QFile::encodeName(Path("state")));
}

WindowTest::~WindowTest() {
    // The handlers point at m_urls, so they are removed before that member is destroyed.
    for (const char* scheme : {"file", "http", "https"}) {
        QDesktopServices::unsetUrlHandler(QString::fromUtf8(scheme));
    }
    // Ending the program here, not with the members, lets a box raised on the way out use up its
    // answer before the check.
    m_pApp.reset();
    EXPECT_TRUE(m_prompter.IsScriptUsedUp());
}

bool WindowTest::Start(const QString& strDocument) {
    m_pApp = std::make_unique<CWindowApp>(m_prompter, Path("instance"));
    const bool bStarted = m_pApp->InitInstance(strDocument);
    QApplication::processEvents();
    return bStarted;
}

bool WindowTest::CloseWindow() {
    return Frame().close();
}

CMainFrame& WindowTest::Frame() const {
    // Needs an earlier Start, because m_pApp is empty until then.
    return m_pApp->MainFrame();
}

QAction& WindowTest::Action(int nId) const {
    QAction* pAction = Frame().Commands().Action(static_cast<ECommandId>(nId));
    EXPECT_NE(pAction, nullptr) << nId;
    return *pAction;
}

void WindowTest::Trigger(int nId) const {
    // The commands are refreshed first, as a disabled QAction ignores trigger().
    Frame().UpdateCommands();
    Action(nId).trigger();
    QApplication::processEvents();
}

QString WindowTest::Path(const std::string& name) const {
    return QString::fromStdString((m_folder.Root() / name).string());
}

QString WindowTest::WriteDocument(const std::string& name, int nGraphs, double dZoom) const {
    CKurvexDoc doc;
    doc.m_dZoom = dZoom;
    std::string expression = "x";
    // With nGraphs = 3 the expressions are "x", "x*x" and "x*x*x"; with 0 the document has no
    // graphs.
    for (int i = 0; i < nGraphs; ++i) {
        CGraph graph;
        graph.m_strExpr = expression;
        doc.m_graphs.SetAtGrow(i, graph);
        expression += "*x";
    }
    CCollectingMessageSink messages;
    const QString path = Path(name);
    EXPECT_TRUE(doc.OnSaveDocument(path.toStdString(), messages));
    return path;
}

QVariant WindowTest::Setting(const QString& strKey) const {
    const auto settings = CAppSettings::Open();
    return settings->value(strKey);
}
