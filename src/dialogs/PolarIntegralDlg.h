#pragma once

#include <string>

#include "dialogs/FormulaDlg.h"

class CDataExchange;
class CPrompter;
class QLabel;

// "Полярный интеграл": the integral of a polar graph as the double integral of r dr from 0 to r(a)
// inside the integral over the angle, each sign with its limits below and above it.
class CPolarIntegralDlg : public CFormulaDlg {
public:
    CPolarIntegralDlg(CPrompter& prompter, QWidget* pParent = nullptr);

    std::string m_strLower;   // 1011, the outer integral's lower limit
    std::string m_strRLower;  // 1013, the inner integral's lower limit
    std::string m_strResult;  // 1061, "rdr=" and the value
    std::string m_strUpper;   // 1012, the outer integral's upper limit
    std::string m_strRUpper;  // 1014, the inner integral's upper limit: r(a)
    std::string m_strDiff;    // 1054, "d" and the angle variable

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLabel* m_wndLower;
    QLabel* m_wndRLower;
    QLabel* m_wndResult;
    QLabel* m_wndUpper;
    QLabel* m_wndRUpper;
    QLabel* m_wndDiff;
};
