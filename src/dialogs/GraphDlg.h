#pragma once

#include <string>

#include "dialogs/ExchangeDialog.h"
#include "document/Graph.h"
#include "platform/RgbColor.h"

class CColorSwatch;
class CDataExchange;
class CPrompter;
class CSpinButtons;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Добавление графика": one graph's kind, expressions, variable letter, range, break threshold,
// step, thickness and colour. The boxes show the texts of one kind; the slots keep those of all
// three, so switching the kind back and forth loses nothing. OK checks the expressions against the
// letter and reads the number boxes as constant expressions through the checker and the evaluator.
// It takes a graph and, after Accepted, gives one back (Graph()).
class CGraphDlg : public CExchangeDialog {
    Q_OBJECT
public:
    CGraphDlg(CPrompter& prompter, CGraph graph, QWidget* pParent = nullptr);

    // The graph as the dialog holds it: after Accepted, the edited one.
    CGraph Graph() const;

    // The editor shows half the stored pen width ("Толщина"); the file keeps the width.
    static int ThicknessOfWidth(int nWidth) { return nWidth / 2; }
    static int WidthOfThickness(int nThickness) { return 2 * nThickness; }

    double m_dStep = 0.0;
    double m_dEnd = 0.0;
    double m_dBreak = 0.0;
    double m_dStart = 0.0;
    QLineEdit* m_wndBreak;
    QLineEdit* m_wndVariable;
    QLineEdit* m_wndWidth;
    QLineEdit* m_wndEnd;
    QLineEdit* m_wndStart;
    QLineEdit* m_wndFirst;
    CColorSwatch* m_wndSwatch;
    QLineEdit* m_wndStep;
    QLineEdit* m_wndSecond;
    QComboBox* m_wndKind;
    int m_nKind = GK_EXPLICIT;
    std::string m_strSecondLabel;
    std::string m_strFirstLabel;
    std::string m_strSecond;
    std::string m_strFirst;
    int m_nThickness = 0;  // half the stored width
    std::string m_strVariable;
    std::string m_strStart;
    std::string m_strEnd;
    std::string m_strBreak;
    std::string m_strStep;
    std::string m_strExpr;
    std::string m_strExprX;
    std::string m_strExprY;
    std::string m_strExprR;
    RgbColor m_crColor = 0;
    int m_nShownKind = GK_EXPLICIT;
    std::string m_strVarT;
    std::string m_strVar;
    std::string m_strVarA;

    // Background of a control of this dialog by its id (the dialog's own and unnamed ones: grey).
    static RgbColor ControlBackground(int nId);

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog() override;
    void accept() override;  // OnOK

private:
    void OnSelchangeKind();
    void OnChangeColor();
    void OnChangeVariable();
    // The letter message; the last edit of the letter box undone.
    void RefuseLetter();
    void OnDeltaposSpin(int nDelta);
    // Reads the controls into the members for the handlers that load them again afterwards.
    void ReadControls();
    void BuildLabels();
    // The boxes into the slots of a kind.
    void SaveSlotsOf(int nKind);
    void ApplyControlColors();
    // A number of the graph and the text its box was loaded with: six decimals where they read back
    // as the same double, else the shortest exact text.
    struct CShownNumber {
        double m_dValue = 0.0;
        std::string m_strText;
    };
    static CShownNumber ShowNumber(double dValue);
    // Checks a number box's text with the variable "zero" and computes it; false (focus on the box)
    // when it is malformed or cannot be computed. A box still showing the graph's text gives back
    // the graph's own value, bit for bit (-0 too, which "0-0" would not give).
    bool ReadNumber(std::string& strText, QLineEdit* pBox, const CShownNumber& shown, double& dValue);

    QLabel* m_wndFirstLabel;
    QLabel* m_wndSecondLabel;
    CSpinButtons* m_wndSpin;
    QPushButton* m_wndColor;
    QPushButton* m_wndOk;
    QPushButton* m_wndCancel;
    CShownNumber m_shownStart;
    CShownNumber m_shownEnd;
    CShownNumber m_shownBreak;
    CShownNumber m_shownStep;
};
