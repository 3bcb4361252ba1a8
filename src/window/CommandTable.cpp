/*
 * Keeps the window's commands in two parallel lists, rows and their QActions, where one index
 * means the same command in both. Add fills them and ties each action to Run, which runs the row's
 * handler, refreshes every action's state and emits CommandDone. Menus and toolbars share these
 * actions, so one UpdateAll serves both; Add must come before the layouts are built, because ids
 * without a row are skipped.
 */
#include "window/CommandTable.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

CCommandTable::CCommandTable(QObject* pParent) : QObject(pParent) {}

// The actions belong to pActionParent, and the table keeps plain pointers to them, so it must not
// use them once that parent is gone.
void CCommandTable::Add(std::vector<CCommand> aCommands, QWidget* pActionParent) {
    for (CCommand& command : aCommands) {
        auto* pAction = new QAction(pActionParent);
        Dress(*pAction, command);
        pAction->setShortcuts(command.m_aKeys);
        // The window's shortcuts work in every child, the sheet and the scale bar included.
        pAction->setShortcutContext(Qt::WindowShortcut);
        // Moved only after Dress and setShortcuts have read the row.
        m_aCommands.push_back(std::move(command));
        m_aActions.push_back(pAction);
    }
    // The rows were moved into place: connect after, so each handler finds its row by index.
    for (std::size_t i = m_aActions.size() - aCommands.size(); i < m_aActions.size(); ++i) {
        // Moving the rows out leaves aCommands' size as it was: with 5 rows present and 3 added, i
        // runs from 5 to 7. An index also stays right when a later Add reallocates the list, as a
        // reference would not.
        connect(m_aActions[i], &QAction::triggered, this, [this, i] { Run(m_aCommands[i]); });
    }
}

void CCommandTable::Dress(QAction& action, const CCommand& command) const {
    action.setText(MenuTextOf(command));
    action.setStatusTip(PromptOf(command));
    action.setWhatsThis(PromptOf(command));
    const QString tooltip = TooltipOf(command);
    // Without one, Qt makes the tooltip from the action's text.
    if (!tooltip.isEmpty()) {
        action.setToolTip(tooltip);
    }
    if (command.m_pszIcon[0] != '\0') {
        action.setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(command.m_pszIcon))));
    }
    action.setCheckable(command.m_bCheckable);
    action.setData(static_cast<int>(command.m_nId));
    // The menu text names the shortcut itself, in its "\t" column.
    action.setShortcutVisibleInContextMenu(false);
}

// The pointer holds until the next Add; null when no row has the id.
const CCommand* CCommandTable::Find(ECommandId nId) const {
    for (const CCommand& command : m_aCommands) {
        if (command.m_nId == nId) {
            return &command;
        }
    }
    return nullptr;
}

QAction* CCommandTable::Action(ECommandId nId) const {
    for (std::size_t i = 0; i < m_aCommands.size(); ++i) {
        if (m_aCommands[i].m_nId == nId) {
            return m_aActions[i];
        }
    }
    return nullptr;
}

std::vector<CAccelerator> CCommandTable::Accelerators() const {
    std::vector<CAccelerator> aAccelerators;
    for (const CCommand& command : m_aCommands) {
        for (const QKeySequence& key : command.m_aKeys) {
            aAccelerators.push_back({key, command.m_nId});
        }
    }
    return aAccelerators;
}

QString CCommandTable::MenuTextOf(const CCommand& command) {
    QString text = QString::fromUtf8(command.m_pszText);
    if (command.m_bKeyInText && !command.m_aKeys.isEmpty()) {
        text += QLatin1Char('\t') + command.m_aKeys.first().toString(QKeySequence::PortableText);
    }
    return text;
}

// The string is a prompt, then optionally a newline and a tooltip: "Opens a file\nOpen" gives
// "Opens a file" here and "Open" in TooltipOf.
QString CCommandTable::PromptOf(const CCommand& command) {
    const QString string = QString::fromUtf8(command.m_pszString);
    return string.section(QLatin1Char('\n'), 0, 0);
}

QString CCommandTable::TooltipOf(const CCommand& command) {
    const QString string = QString::fromUtf8(command.m_pszString);
    return string.contains(QLatin1Char('\n')) ? string.section(QLatin1Char('\n'), 1) : QString();
}

void CCommandTable::AddToMenu(QMenu& menu, std::span<const ECommandId> aIds) const {
    for (const ECommandId nId : aIds) {
        if (nId == ID_SEPARATOR) {
            menu.addSeparator();
        } else if (QAction* pAction = Action(nId)) {
            menu.addAction(pAction);
        }
    }
}

void CCommandTable::AddToToolBar(QToolBar& toolBar, std::span<const ECommandId> aIds) const {
    for (const ECommandId nId : aIds) {
        if (nId == ID_SEPARATOR) {
            toolBar.addSeparator();
        } else if (QAction* pAction = Action(nId)) {
            toolBar.addAction(pAction);
        }
    }
}

void CCommandTable::UpdateAll() {
    for (std::size_t i = 0; i < m_aCommands.size(); ++i) {
        const CCommandState state = m_aCommands[i].m_state ? m_aCommands[i].m_state() : CCommandState{};
        QAction* pAction = m_aActions[i];
        if (pAction->isEnabled() != state.m_bEnabled) {
            pAction->setEnabled(state.m_bEnabled);
        }
        // setChecked emits toggled, not triggered, so this does not run the command.
        if (pAction->isCheckable() && pAction->isChecked() != state.m_bChecked) {
            pAction->setChecked(state.m_bChecked);
        }
    }
}

void CCommandTable::Run(const CCommand& command) {
    // Copied first, so the signal does not read the row after its handler has run.
    const ECommandId nId = command.m_nId;
    if (command.m_run) {
        // A count rather than a flag, since a handler that opens a dialog may let another command
        // start inside it.
        ++m_nRunning;
        command.m_run();
        --m_nRunning;
    }
    // Needed even without a handler: a checkable action flips its own mark when triggered, and
    // this sets it back to the row's state.
    UpdateAll();
    emit CommandDone(nId);
}
