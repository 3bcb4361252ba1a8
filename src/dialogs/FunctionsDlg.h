#pragma once

#include <QString>
#include "dialogs/ExchangeDialog.h"

#include "document/GraphArray.h"

class CDataExchange;
class CGraphDlg;
class CPrompter;
class QListWidget;
class QPushButton;

// "Задание функций": the list of graphs, one line each, with Add, Change and Delete through the
// graph editor. Everything happens on a working copy; OK replaces the caller's array with it,
// Cancel leaves the array as it was.
class CFunctionsDlg : public CExchangeDialog {
    Q_OBJECT
public:
    CFunctionsDlg(CPrompter& prompter, QWidget* pParent = nullptr);

    QListWidget* m_wndList;
    int m_nSel = -1;                   // the selected line; the caller sets it and reads it after OK
    CGraphArray* m_pGraphs = nullptr;  // the document's graphs, set by the caller; written only by OK
    CGraphArray m_aGraphs;             // the working copy

    // The line of one record.
    static QString LineText(const CGraph& graph);
    // A new record from the editor's final values (the width doubled back to the stored scale).
    static CGraph ComposeGraph(const CGraphDlg& editor);

    void FillList();

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog() override;
    void accept() override;  // OnOK

private:
    void OnAdd();
    void OnChange();
    void OnDelete();
    int CurrentSelection() const;
    void SelectLine(int nLine);
};
