#pragma once

#include <string>

#include "dialogs/FormulaDlg.h"

class CDataExchange;
class CPrompter;
class QLabel;

// "Интеграл": the integral of an explicit graph written out as a formula, the sign with its lower
// limit below and its upper limit above, the integrand, "d", the variable, "=" and the value beside
// it. No buttons: Esc, Enter or the close box end it.
class CIntegralDlg : public CFormulaDlg {
public:
    CIntegralDlg(CPrompter& prompter, QWidget* pParent = nullptr);

    std::string m_strIntegrand;  // 1000
    std::string m_strLower;      // 1011
    std::string m_strUpper;      // 1012

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLabel* m_wndIntegrand;
    QLabel* m_wndLower;
    QLabel* m_wndUpper;
};
