#pragma once

class QString;

// The status bar's panes as the sheet writes them: pane 1 the scale, pane 2 the unit.
class CStatusPanes {
public:
    virtual ~CStatusPanes() = default;
    virtual void SetPaneText(int nPane, const QString& strText) = 0;
};
