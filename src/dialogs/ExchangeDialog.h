#pragma once

#include <QDialog>

class CDataExchange;
class CPrompter;

// A modal dialog whose members are exchanged with its controls: DoDataExchange lists them,
// UpdateData runs it in one direction, and OnInitDialog runs once, when the dialog is first shown,
// loading the controls from the members the caller has set.
class CExchangeDialog : public QDialog {
public:
    CExchangeDialog(CPrompter& prompter, QWidget* pParent);

    // Reads the controls into the members (true) or loads them from the members (false); false when
    // a box was refused (its message shown, the focus on it).
    bool UpdateData(bool bSaveAndValidate);

protected:
    virtual void DoDataExchange(CDataExchange& dx) = 0;
    virtual void OnInitDialog();
    void showEvent(QShowEvent* pEvent) override;

    CPrompter& m_prompter;

private:
    bool m_bInitialised = false;
};
