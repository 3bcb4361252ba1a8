#pragma once

#include <QString>
#include "dialogs/ExchangeDialog.h"

#include "document/GraphArray.h"

class CDataExchange;
class CGraphDlg;
class CGraphListModel;
class CPrompter;
class QListView;
class QPushButton;

// "Задание функций": the list of graphs, one line each, with Add, Change and Delete through the
// graph editor (a double-click or Enter on a line changes it, Delete deletes it; each line begins
// with a sample of its graph's colour). It takes the graphs and the selected line and, after
// Accepted, gives both back (Graphs(), Selection()). The caller's graphs are read, never changed:
// the first edit makes the dialog's own copy (CGraphListModel), so Cancel leaves the caller's as
// they were, and the caller's must outlive the dialog unchanged (it is modal). The list is a view of
// that model: its lines are made as they are shown, and an edit changes only its own line.
class CFunctionsDlg : public CExchangeDialog {
    Q_OBJECT
public:
    CFunctionsDlg(CPrompter& prompter, const CGraphArray& graphs, int nSel, QWidget* pParent = nullptr);
    CFunctionsDlg(CPrompter& prompter, CGraphArray&& graphs, int nSel, QWidget* pParent = nullptr) = delete;

    // The caller's graphs themselves while nothing was edited.
    const CGraphArray& Graphs() const;
    int Selection() const { return m_nSel; }  // -1: no line selected

    QListView* m_wndList;

    // The line of one record.
    static QString LineText(const CGraph& graph);

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog() override;
    void accept() override;  // OnOK
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnAdd();
    void OnChange();
    void OnDelete();
    int CurrentSelection() const;
    void SelectLine(int nLine);

    int m_nSel = -1;                      // the selected line
    CGraphListModel* m_pLines = nullptr;  // the lines, and the graphs once edited
};
