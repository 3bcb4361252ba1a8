#pragma once

#include <string>

#include <QDialog>

class CDataExchange;
class CPrompter;
class QLabel;

// "Интеграл": the integral of an explicit graph written out as a formula, the sign with its lower
// limit below and its upper limit above, the integrand, "d", the variable, "=" and the value beside
// it. No buttons: Esc, Enter or the close box end it.
class CIntegralDlg : public QDialog {
public:
    CIntegralDlg(CPrompter& prompter, QWidget* pParent = nullptr);

    std::string m_strIntegrand;  // 1000
    std::string m_strLower;      // 1011
    std::string m_strUpper;      // 1012

    bool UpdateData(bool bSaveAndValidate);

protected:
    virtual void DoDataExchange(CDataExchange& dx);
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    CPrompter& m_prompter;
    QLabel* m_wndIntegrand;
    QLabel* m_wndLower;
    QLabel* m_wndUpper;
    bool m_bInitialised = false;
};
