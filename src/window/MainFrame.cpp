#include "window/MainFrame.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include "document/KurvexDoc.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"
#include "shell/AboutDlg.h"
#include "shell/AppSettings.h"
#include "shell/WebHelp.h"
#include "window/AnalysisCommands.h"
#include "window/CommandRows.h"
#include "window/KurvexView.h"
#include "window/RecentFileList.h"
#include "window/ScaleBar.h"
#include "window/WindowTools.h"

namespace {

// Menu 128.
constexpr ECommandId FILE_MENU[] = {
    ID_FILE_NEW,
    ID_FILE_OPEN,
    ID_FILE_SAVE,
    ID_FILE_SAVE_AS,
    ID_FILE_EXPORT_PICTURE,
    ID_SEPARATOR,
    ID_FILE_PRINT,
    ID_FILE_PRINT_PREVIEW,
    ID_FILE_PRINT_SETUP,
    ID_SEPARATOR,
    ID_FILE_MRU_FILE1,
    static_cast<ECommandId>(ID_FILE_MRU_FILE1 + 1),
    static_cast<ECommandId>(ID_FILE_MRU_FILE1 + 2),
    static_cast<ECommandId>(ID_FILE_MRU_FILE1 + 3),
    ID_SEPARATOR,
    ID_APP_EXIT,
};
constexpr ECommandId EDIT_MENU[] = {ID_EDIT_UNDO, ID_EDIT_REDO, ID_SEPARATOR, ID_EDIT_COPY_PICTURE};
constexpr ECommandId GRAPH_MENU[] = {ID_FUNCTIONS, ID_INTEGRAL, ID_AREA, ID_PARAMETERS};
constexpr ECommandId ANALYSIS_MENU[] = {
    ID_ANALYSIS_ROOTS, ID_ANALYSIS_EXTREMA,    ID_ANALYSIS_INTERSECTIONS, ID_ANALYSIS_VALUE,
    ID_SEPARATOR,      ID_ANALYSIS_DERIVATIVE, ID_ANALYSIS_INTEGRAL,
};
constexpr ECommandId VIEW_MENU[] = {
    ID_VIEW_ALL,  ID_VIEW_ONE,     ID_SEPARATOR,       ID_PREV_GRAPH, ID_NEXT_GRAPH,
    ID_SEPARATOR, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_MOVE_GRAPH, ID_VIEW_SMOOTH, ID_VIEW_FIT,
};
constexpr ECommandId HELP_MENU[] = {ID_HELP_ONLINE, ID_SEPARATOR, ID_UPDATES, ID_APP_ABOUT};

struct CPopup {
    const char* m_pszTitle;
    std::span<const ECommandId> m_aIds;
};
const CPopup MENU_BAR[] = {
    {"&Файл", FILE_MENU},
    {"&Правка", EDIT_MENU},
    {"&График", GRAPH_MENU},
    {"&Анализ", ANALYSIS_MENU},
    {"&Вид", VIEW_MENU},
    {"&Справка", HELP_MENU},
};

// Toolbars 128 and 134.
constexpr ECommandId TOOL_BAR[] = {ID_FILE_NEW,  ID_FILE_OPEN,    ID_FILE_SAVE, ID_SEPARATOR, ID_FILE_PRINT,
                                   ID_SEPARATOR, ID_CONTEXT_HELP, ID_APP_ABOUT, ID_UPDATES};
constexpr ECommandId FUNCTION_BAR[] = {ID_FUNCTIONS,  ID_SEPARATOR, ID_VIEW_ALL,   ID_VIEW_ONE, ID_PREV_GRAPH,
                                       ID_NEXT_GRAPH, ID_SEPARATOR, ID_PARAMETERS, ID_INTEGRAL, ID_AREA};

}  // namespace

CMainFrame::CMainFrame(CKurvexDoc& doc, CPrompter& prompter, CRecentFileList& recent, CWebHelp& help,
                       CAppSettings& settings, QWidget* pParent)
    : QMainWindow(pParent),
      m_doc(doc),
      m_prompter(prompter),
      m_recent(recent),
      m_help(help),
      m_settings(settings),
      m_messages(prompter, this, ApplicationName()),
      m_commands(this),
      m_framework(doc, prompter, recent, settings, this),
      m_dialogs(prompter, this),
      m_pPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/kurvex.svg")));
    createStatusBar();
    m_pView = new CKurvexView(m_doc, *this, m_commands, m_messages, m_dialogs, m_settings, this);
    setCentralWidget(m_pView);
    m_pTools = std::make_unique<CWindowTools>(m_doc, *m_pView, m_prompter, *statusBar(), m_settings,
                                              [this] { UpdateCommands(); }, this);
    m_wndScaleBar = new CScaleBar(m_doc, m_pTools->ZoomTarget(), this);
    m_pTools->SetPrinter(&m_sheetPrinter);
    m_pAnalysis = std::make_unique<CAnalysisCommands>(m_doc, *m_pView, m_prompter, this);
    createActions();
    createMenus();
    createToolBars();
    setAcceptDrops(true);
    resize(800, 600);
    readSettings();

    // The sheet first: its panes are written before the title and the commands follow.
    m_doc.AddView(m_pView);
    m_doc.AddView(m_wndScaleBar);
    m_pTools->Attach();
    m_doc.AddView(this);
    UpdateTitle();
    UpdateCommands();
}

CMainFrame::~CMainFrame() {
    m_doc.RemoveView(this);
    m_pTools->Detach();
    m_doc.RemoveView(m_wndScaleBar);
    m_doc.RemoveView(m_pView);
}

void CMainFrame::createActions() {
    std::vector<CCommand> rows =
        CommandRows({.m_frame = *this, .m_file = m_framework, .m_doc = m_doc, .m_view = *m_pView,
                     .m_tools = *m_pTools, .m_analysis = *m_pAnalysis, .m_recent = m_recent});
    m_commands.Add(std::move(rows), this);
    // The keyboard's zoom has no menu item: its actions belong to the window, so their keys work.
    addAction(m_commands.Action(ID_VIEW_ZOOM_IN));
    addAction(m_commands.Action(ID_VIEW_ZOOM_OUT));
    connect(&m_commands, &CCommandTable::CommandDone, this, [this] {
        UpdateRecentFiles();
        if (!m_aPendingFiles.isEmpty()) {
            QMetaObject::invokeMethod(this, &CMainFrame::OpenPendingFiles, Qt::QueuedConnection);
        }
    });
    m_pendingTimer.setInterval(250);
    connect(&m_pendingTimer, &QTimer::timeout, this, &CMainFrame::OpenPendingFiles);
}

void CMainFrame::createMenus() {
    for (const CPopup& popup : MENU_BAR) {
        QMenu* pMenu = menuBar()->addMenu(QString::fromUtf8(popup.m_pszTitle));
        m_commands.AddToMenu(*pMenu, popup.m_aIds);
        // The states are read when the menu opens, as well as after each command.
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
        m_aMenus.push_back(pMenu);
    }
}

QMenu& CMainFrame::MenuBarPopup(int nIndex) const {
    return *m_aMenus.at(static_cast<std::size_t>(nIndex));
}

void CMainFrame::createToolBars() {
    const auto makeBar = [this](const QString& name, std::span<const ECommandId> ids) {
        auto* pBar = new QToolBar(name, this);
        pBar->setObjectName(name);
        pBar->setIconSize(QSize(16, 16));
        pBar->setMovable(true);  // the gripper
        pBar->setFloatable(false);
        m_commands.AddToToolBar(*pBar, ids);
        addToolBar(Qt::TopToolBarArea, pBar);
        return pBar;
    };
    m_wndToolBar = makeBar(QStringLiteral("Toolbar"), TOOL_BAR);
    m_wndFunctionBar = makeBar(QStringLiteral("Function"), FUNCTION_BAR);
    m_wndScaleBand = new QToolBar(QStringLiteral("Масштаб"), this);
    m_wndScaleBand->setObjectName(QStringLiteral("Scale"));
    m_wndScaleBand->setMovable(true);
    m_wndScaleBand->setFloatable(false);
    m_wndScaleBand->addWidget(m_wndScaleBar);
    addToolBar(Qt::TopToolBarArea, m_wndScaleBand);
}

void CMainFrame::createStatusBar() {
    m_wndPrompt = new QLabel(IdleText(), this);
    m_wndPrompt->setObjectName(QStringLiteral("pane0"));
    statusBar()->addWidget(m_wndPrompt, 1);
    const auto makePane = [this](const QString& strTemplate, const char* pszName) {
        auto* pPane = new QLabel(strTemplate, this);
        pPane->setObjectName(QString::fromUtf8(pszName));
        pPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pPane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pPane->setMinimumWidth(pPane->fontMetrics().horizontalAdvance(strTemplate) + 2 * pPane->frameWidth() +
                               4);
        statusBar()->addPermanentWidget(pPane);
        return pPane;
    };
    m_wndScale = makePane(ScaleTemplate(), "pane1");
    m_wndUnits = makePane(UnitsTemplate(), "pane2");
}

void CMainFrame::SetPaneText(int nPane, const QString& strText) {
    QLabel* pPane = nPane == 1 ? m_wndScale : nPane == 2 ? m_wndUnits : nullptr;
    // A drag tells the views at every step; the panes then keep their text and need no paint. A
    // pane is painted with the next frame: a paint at once would paint the sheet with it.
    if (pPane != nullptr && pPane->text() != strText) {
        pPane->setText(strText);
    }
}

QString CMainFrame::PaneText(int nPane) const {
    switch (nPane) {
        case 0: {
            const QString message = statusBar()->currentMessage();
            return message.isEmpty() ? m_wndPrompt->text() : message;
        }
        case 1:
            return m_wndScale->text();
        case 2:
            return m_wndUnits->text();
        default:
            return {};
    }
}

void CMainFrame::OnUpdate(const CDocumentChange& /*change*/) {
    UpdateTitle();
    UpdateCommands();
}

void CMainFrame::UpdateTitle() {
    // "[*]" is where Qt puts the modified mark; one in the file's name is doubled to stand for itself.
    QString title = QStringFromUtf8(m_doc.GetTitle());
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title + QStringLiteral("[*] - ") + ApplicationName());
    setWindowModified(m_doc.IsModified());
}

void CMainFrame::UpdateCommands() {
    m_commands.UpdateAll();
    UpdateRecentFiles();
}

void CMainFrame::UpdateRecentFiles() {
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        QAction* pAction = m_commands.Action(static_cast<ECommandId>(ID_FILE_MRU_FILE1 + i));
        if (i < m_recent.GetSize()) {
            pAction->setText(m_recent.MenuText(i));
            pAction->setVisible(true);
        } else {
            // With no recent file the first entry is the grey placeholder.
            pAction->setText(QStringLiteral("Последние файлы"));
            pAction->setVisible(i == 0 && m_recent.GetSize() == 0);
        }
    }
}

void CMainFrame::OnFunctions() {
    m_dialogs.OnFunctions(m_doc);
}

void CMainFrame::OnParameters() {
    m_dialogs.OnParameters(m_doc);
}

void CMainFrame::OnFilePrint() {
    if (QPrinterInfo::availablePrinters().isEmpty() && m_pPrinter->outputFileName().isEmpty()) {
        // Beside the document, wherever the program was started; a name taken by anything but a
        // regular file (a named pipe blocks Qt's check of the dialog) is not offered.
        const QFileInfo document(m_doc.GetPathName().empty()
                                     ? QDir::home().filePath(QStringFromUtf8(m_doc.GetTitle()))
                                     : QFile::decodeName(QByteArray::fromStdString(m_doc.GetPathName())));
        const QFileInfo pdf(document.absoluteDir().filePath(document.completeBaseName() + QStringLiteral(".pdf")));
        m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
        m_pPrinter->setOutputFileName(!pdf.exists() || pdf.isFile() ? pdf.absoluteFilePath() : QString());
    }
    QPrintDialog dialog(m_pPrinter.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (m_prompter.ExecDialog(dialog) != QDialog::Accepted) {
        return;
    }
    // A file to be replaced is asked about, as Save As asks.
    if (m_pPrinter->outputFormat() == QPrinter::PdfFormat && !m_pPrinter->outputFileName().isEmpty() &&
        !CDocumentFramework::MayReplaceCompletedName(m_prompter, this, m_pPrinter->outputFileName())) {
        return;
    }
    m_sheetPrinter.Print(m_doc, *m_pPrinter, m_messages);
}

void CMainFrame::OnFilePrintPreview() {
    m_sheetPrinter.Preview(m_doc, m_prompter, this);
}

void CMainFrame::OnFilePrintSetup() {
    m_sheetPrinter.PageSetup(*m_pPrinter, m_prompter, this);
}

void CMainFrame::OnHelpOnline() {
    m_help.OnHelpOnline();
}

void CMainFrame::OnUpdates() {
    m_help.OnUpdates();
}

void CMainFrame::OnContextHelp() {
    QWhatsThis::enterWhatsThisMode();
}

void CMainFrame::OnAppAbout() {
    CAboutDlg dialog(m_help, this);
    m_prompter.ExecDialog(dialog);
}

bool CMainFrame::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::Show) {
        // Only now is the window system's frame known: the whole frame comes within the screen.
        QMetaObject::invokeMethod(this, &CMainFrame::KeepWithinScreen, Qt::QueuedConnection);
    } else if (pEvent->type() == QEvent::EnterWhatsThisMode) {
        m_wndPrompt->setText(ContextHelpText());
    } else if (pEvent->type() == QEvent::LeaveWhatsThisMode) {
        m_wndPrompt->setText(IdleText());
    }
    return QMainWindow::event(pEvent);
}

bool CMainFrame::maybeSave() {
    return m_framework.SaveModified();
}

void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    if (!maybeSave()) {
        pEvent->ignore();
        return;
    }
    writeSettings();
    // A copy still being made would reach a clipboard that goes with the program.
    m_pTools->Picture().CancelCopy();
    pEvent->accept();
}

void CMainFrame::readSettings() {
    const QByteArray geometry = m_settings.Geometry();
    if (!geometry.isEmpty()) {
        restoreGeometry(geometry);
    }
    KeepWithinScreen();
}

void CMainFrame::KeepWithinScreen() {
    // A geometry saved at another scale or on a larger screen, or written by hand, would put the
    // window (and its status bar) out of sight or make it enormous: it comes back within the screen.
    const QScreen* pScreen = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (pScreen == nullptr) {
        return;
    }
    const QRect available = pScreen->availableGeometry();
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    const QSize bounded = size().boundedTo(available.size() - frameExtra).expandedTo(minimumSizeHint());
    if (bounded != size()) {
        resize(bounded.boundedTo(available.size()));
    }
    QRect frame = frameGeometry();
    if (!available.contains(frame)) {
        frame.moveLeft(std::clamp(frame.left(), available.left(),
                                  std::max(available.left(), available.right() - frame.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), available.top(),
                                 std::max(available.top(), available.bottom() - frame.height() + 1)));
        move(frame.topLeft());
    }
}

void CMainFrame::writeSettings() {
    m_settings.SetGeometry(saveGeometry());
    m_settings.SetRecentFiles(m_recent.Files());
}

QStringList CMainFrame::DocumentsOf(const QMimeData* pData) {
    QStringList files;
    if (pData == nullptr || !pData->hasUrls()) {
        return files;
    }
    for (const QUrl& url : pData->urls()) {
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(CDocumentFramework::Extension(), Qt::CaseInsensitive)) {
            files.append(url.toLocalFile());
        }
    }
    return files;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent) {
    if (!DocumentsOf(pEvent->mimeData()).isEmpty()) {
        pEvent->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* pEvent) {
    const QStringList files = DocumentsOf(pEvent->mimeData());
    if (files.isEmpty()) {
        return;
    }
    pEvent->acceptProposedAction();
    // The save prompt is modal: it comes up after the drop has finished, not inside it.
    QMetaObject::invokeMethod(
        this, [this, files] { OpenFiles(files); }, Qt::QueuedConnection);
}

bool CMainFrame::IsBusy() const {
    return m_commands.IsRunning() || QApplication::activeModalWidget() != nullptr;
}

void CMainFrame::OpenPendingFiles() {
    if (m_aPendingFiles.isEmpty()) {
        m_pendingTimer.stop();
        return;
    }
    if (IsBusy()) {
        return;  // the timer looks again
    }
    m_pendingTimer.stop();
    OpenFiles(std::exchange(m_aPendingFiles, {}), std::exchange(m_fnPendingDone, {}));
}

void CMainFrame::OpenFiles(const QStringList& files, std::function<void(bool)> fnDone) {
    // A dialog open under a command writes what it holds into the document it was opened on, and a
    // save prompt must not come up inside another box: the files wait until it has closed.
    if (!files.isEmpty() && IsBusy()) {
        if (m_fnPendingDone) {
            m_fnPendingDone(false);  // the files waiting before are replaced by these
        }
        m_aPendingFiles = files;
        m_fnPendingDone = std::move(fnDone);
        m_pendingTimer.start();
        return;
    }
    // One document: the first file is the one opened. No file: the window only comes forward.
    const bool bOpened = files.isEmpty() || m_framework.OpenDocumentFile(files.first());
    if (!files.isEmpty()) {
        UpdateCommands();
    }
    activateWindow();
    raise();
    if (fnDone) {
        fnDone(bOpened);
    }
}

QMenu* CMainFrame::createPopupMenu() {
    // The bars are shown and hidden through the View menu only.
    return nullptr;
}
