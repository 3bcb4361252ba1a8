#pragma once

#include <initializer_list>
#include <string>

#include <QString>

class CPrompter;
class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// One exchange between a dialog's members and its controls, in one direction: loading the controls
// from the members, or saving the controls into the members and validating them. A dialog's
// DoDataExchange lists its members in order; in the saving direction the first box that cannot be
// converted or validated gets the standard message, the focus, and ends the exchange: the members
// after it keep their old values. Strings are the program's Windows-1251 bytes.
class CDataExchange {
public:
    CDataExchange(CPrompter& prompter, QWidget* pWindow, bool bSaveAndValidate);

    const bool m_bSaveAndValidate;
    bool Failed() const { return m_bFailed; }

    // Text of an edit box or a static text.
    void Text(QLineEdit* pBox, std::string& strValue);
    void Text(QLabel* pLabel, std::string& strValue);
    // A whole number in an edit box.
    void Int(QLineEdit* pBox, int& nValue);
    // Validations of the member just exchanged (their box takes the focus on failure).
    void MinMaxInt(int nValue, int nMin, int nMax);
    // At most nChars characters; loading also limits the box to that many.
    void MaxChars(const std::string& strValue, int nChars);
    // A check box: checked is true.
    void Check(QAbstractButton* pBox, bool& bValue);
    // The index of the checked button of a radio group, -1 when none is checked.
    void Radio(std::initializer_list<QAbstractButton*> aButtons, int& nValue);
    // The index of the selected item, -1 when none.
    void ComboIndex(QComboBox* pCombo, int& nValue);
    // The selected line of a list (a list widget or a view of a model), -1 when none.
    void ListIndex(QAbstractItemView* pList, int& nValue);

    // The class library's standard messages, as the program shows them.
    static QString IntegerMessage();
    static QString IntegerRangeMessage(int nMin, int nMax);
    static QString MaxCharsMessage(int nChars);

private:
    bool Skip(QWidget* pControl);
    void Fail(const QString& strMessage);

    CPrompter& m_prompter;
    QWidget* m_pWindow;
    QWidget* m_pLastControl = nullptr;
    bool m_bFailed = false;
};
