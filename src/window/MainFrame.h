#pragma once

#include <functional>
#include <memory>

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "dialogs/DialogCommands.h"
#include "document/DocumentView.h"
#include "platform/qt/PromptMessageSink.h"
#include "shell/SheetPrinter.h"
#include "window/CommandTable.h"
#include "window/DocumentFramework.h"
#include "window/StatusPanes.h"

class CAppSettings;
class CAnalysisCommands;
class CKurvexDoc;
class CKurvexView;
class CPrompter;
class CRecentFileList;
class CScaleBar;
class CWebHelp;
class CWindowTools;
class QLabel;
class QMenu;
class QMimeData;
class QPrinter;
class QToolBar;

// The main window: the menu bar, the two toolbars and the scale bar along the top, the sheet in the
// middle and the status bar with its panes (the fourth, the pointer's readout, is CWindowTools'). It wires
// commands to the document, the sheet and the shell's pieces; the decisions are theirs. Its title, modified
// mark and command states follow the document's update of its views.
class CMainFrame : public QMainWindow, public CDocumentView, public CStatusPanes {
    Q_OBJECT

public:
    CMainFrame(CKurvexDoc& doc, CPrompter& prompter, CRecentFileList& recent, CWebHelp& help,
               CAppSettings& settings, QWidget* pParent = nullptr);
    ~CMainFrame() override;

    // The idle text of pane 0 and its text in What's This mode.
    static QString IdleText() { return QStringLiteral("For Help, press F1"); }
    static QString ContextHelpText() { return QStringLiteral("Select an object on which to get Help"); }
    // The templates that size panes 1 and 2 and stand in them until the sheet writes its own.
    static QString ScaleTemplate() { return QStringLiteral("_SCALE__"); }
    static QString UnitsTemplate() { return QStringLiteral("___________"); }

    // The document changed: title, modified mark, recent files, command states.
    void OnUpdate(const CDocumentChange& change) override;
    // Pane 1 or 2.
    void SetPaneText(int nPane, const QString& strText) override;
    // What pane 0, 1 or 2 shows now.
    QString PaneText(int nPane) const;

    // Applies every update handler's state and the recent files to the menus and toolbars.
    void UpdateCommands();

    CCommandTable& Commands() { return m_commands; }
    CDocumentFramework& Framework() { return m_framework; }
    CKurvexView& View() const { return *m_pView; }
    CScaleBar& ScaleBar() const { return *m_wndScaleBar; }
    CWindowTools& Tools() const { return *m_pTools; }
    QToolBar& ToolBar() const { return *m_wndToolBar; }
    QToolBar& FunctionBar() const { return *m_wndFunctionBar; }
    QToolBar& ScaleBand() const { return *m_wndScaleBand; }
    QMenu& MenuBarPopup(int nIndex) const;  // the popups of menu 128, "&Файл" first

    // "Задание &функций..." and "&Параметры...".
    void OnFunctions();
    void OnParameters();
    // "&Печать...", "П&редварительный просмотр", "&Настройка печати...". Without any printer the
    // print dialog offers a PDF file, named after the document, as where to print.
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    QPrinter& Printer() const { return *m_pPrinter; }

    void OnHelpOnline();
    void OnUpdates();
    void OnContextHelp();
    void OnAppAbout();

    // Opens the first of files handed over from outside (a drop, another instance) after the save
    // prompt, and comes forward. While a command's dialog or a box is open the files wait until it
    // has closed. fnDone, when given, learns whether the file was opened (no file: true).
    void OpenFiles(const QStringList& files, std::function<void(bool)> fnDone = {});

    // Settings of the window itself: its geometry, restored within the available screen.
    void readSettings();
    void writeSettings();

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    QMenu* createPopupMenu() override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    bool maybeSave();
    void KeepWithinScreen();
    void UpdateRecentFiles();
    void UpdateTitle();
    static QStringList DocumentsOf(const QMimeData* pData);
    bool IsBusy() const;
    void OpenPendingFiles();

    CKurvexDoc& m_doc;
    CPrompter& m_prompter;
    CRecentFileList& m_recent;
    CWebHelp& m_help;
    CAppSettings& m_settings;
    CPromptMessageSink m_messages;
    CCommandTable m_commands;
    CDocumentFramework m_framework;
    CDialogCommands m_dialogs;
    CSheetPrinter m_sheetPrinter;
    std::unique_ptr<QPrinter> m_pPrinter;  // the printer and page chosen last

    CKurvexView* m_pView = nullptr;
    std::unique_ptr<CWindowTools> m_pTools;          // undo, zoom, readout, picture
    std::unique_ptr<CAnalysisCommands> m_pAnalysis;  // the "&Анализ" menu
    CScaleBar* m_wndScaleBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_wndFunctionBar = nullptr;
    QToolBar* m_wndScaleBand = nullptr;
    QLabel* m_wndPrompt = nullptr;  // pane 0 when no prompt is shown
    QLabel* m_wndScale = nullptr;   // pane 1
    QLabel* m_wndUnits = nullptr;   // pane 2
    std::vector<QMenu*> m_aMenus;
    QStringList m_aPendingFiles;                // handed over while a dialog or box was open
    std::function<void(bool)> m_fnPendingDone;  // told what became of them
    QTimer m_pendingTimer;                      // looks again while they wait
};
