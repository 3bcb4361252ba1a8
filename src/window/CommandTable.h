#pragma once

#include <functional>
#include <span>
#include <vector>

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include "document/CommandState.h"
#include "window/CommandIds.h"

class QAction;
class QMenu;
class QToolBar;

// One row of the command table: everything the window needs to offer a command.
struct CCommand {
    ECommandId m_nId = ID_SEPARATOR;
    const char* m_pszText = "";    // menu text (UTF-8) with its mnemonic
    const char* m_pszString = "";  // the command's string: the status prompt, "\n", the tooltip
    QList<QKeySequence> m_aKeys{};  // its accelerators
    bool m_bKeyInText = true;      // the first key is named in the menu's "\t" column
    const char* m_pszIcon = "";    // the toolbar picture, ":/icons/NAME.svg"; empty without one
    bool m_bCheckable = false;     // shows a check mark (menu) or a pressed state (toolbar)
    std::function<void()> m_run{};
    std::function<CCommandState()> m_state{};  // empty: always enabled, never checked
};

// An accelerator: a key and the command it issues.
struct CAccelerator {
    QKeySequence m_key;
    ECommandId m_nId;
};

// The one table of commands and the actions made from it. Menus and toolbars are laid out from
// lists of ids (ID_SEPARATOR for a separator) and share one action per command. After every command
// and whenever UpdateAll is called, each update handler's state is applied to its action: Qt has
// no idle refresh, so the window calls UpdateAll when a menu opens and when the document changes.
class CCommandTable : public QObject {
    Q_OBJECT

public:
    explicit CCommandTable(QObject* pParent = nullptr);

    // Adds the rows and makes their actions, owned by pActionParent (the window, so that their
    // shortcuts work wherever the focus is in it).
    void Add(std::vector<CCommand> aCommands, QWidget* pActionParent);

    const CCommand* Find(ECommandId nId) const;
    QAction* Action(ECommandId nId) const;
    const std::vector<CCommand>& Commands() const { return m_aCommands; }

    // Accelerator table: every key of every row, in the order of the rows.
    std::vector<CAccelerator> Accelerators() const;

    // The menu text: the row's text, a tab and the first key's name (when the row names it).
    static QString MenuTextOf(const CCommand& command);
    // The prompt (before "\n") and the tooltip (after it) of a command's string.
    static QString PromptOf(const CCommand& command);
    static QString TooltipOf(const CCommand& command);

    // Fills a menu or a toolbar with the shared actions of ids.
    void AddToMenu(QMenu& menu, std::span<const ECommandId> aIds) const;
    void AddToToolBar(QToolBar& toolBar, std::span<const ECommandId> aIds) const;

    // Applies every update handler's state to its action.
    void UpdateAll();

    // A command is running: its dialogs and boxes are open.
    bool IsRunning() const { return m_nRunning > 0; }

signals:
    // After a command has run and the states were applied again.
    void CommandDone(int nId);

private:
    void Run(const CCommand& command);
    void Dress(QAction& action, const CCommand& command) const;

    std::vector<CCommand> m_aCommands;
    std::vector<QAction*> m_aActions;  // one per row, same index
    int m_nRunning = 0;                // commands under way, one inside another's box included
};
