/*
 * Moves values between dialog members and Qt controls, with the direction fixed at construction.
 * Each control method first calls Skip, which records the control and turns the call into a no-op
 * once something has failed. Conversion and validation errors go to Fail, which sets that failed
 * state, shows the message and returns the focus to the recorded control. MinMaxInt and MaxChars
 * take no control of their own, so they must directly follow the exchange of the value they check.
 */
#include "dialogs/DataExchange.h"

#include <climits>
#include <cstdint>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include "platform/NumberText.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"

namespace {

// Refuses an edit that would leave more than a number of characters in the box. Unlike a maximum
// length it leaves a longer text that the dialog itself put there alone, so that saving can still
// tell the user.
class CMaxCharsValidator : public QValidator {
public:
    CMaxCharsValidator(int nChars, QObject* pParent) : QValidator(pParent), m_nChars(nChars) {}
    State validate(QString& text, int&) const override {
        return text.size() <= m_nChars ? Acceptable : Invalid;
    }
    // Changeable, because MaxChars adjusts it when the box is loaded again.
    int m_nChars;
};

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// A decimal integer with optional blanks around it and an optional sign, nothing else.
bool ParseInt(const QString& text, int& nValue) {
    qsizetype pos = 0;
    const qsizetype end = text.size();
    while (pos < end && IsBlank(text[pos])) {
        ++pos;
    }
    bool bNegative = false;
    if (pos < end && (text[pos] == u'-' || text[pos] == u'+')) {
        bNegative = text[pos] == u'-';
        ++pos;
    }
    std::int64_t value = 0;
    qsizetype digits = 0;
    while (pos < end && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // The limit is one above INT_MAX to let "-2147483648" through; the same digits without a
        // minus are refused after the sign is applied.
        if (value > static_cast<std::int64_t>(INT_MAX) + 1) {
            return false;
        }
        ++pos, ++digits;
    }
    while (pos < end && IsBlank(text[pos])) {
        ++pos;
    }
    // Refuses a lone sign or blanks (no digits) and anything left over, as in "12 a". nValue is
    // written only after all checks, so a refused text leaves it as it was.
    if (digits == 0 || pos != end) {
        return false;
    }
    value = bNegative ? -value : value;
    if (value > INT_MAX) {
        return false;
    }
    nValue = static_cast<int>(value);
    return true;
}

// "символа" after 1, 21, 31...; "символов" after every other count ("не более двух символов").
QString CharactersWord(int nCount) {
    // 21 has last digit 1 and gives "символа"; 11 and 111 also end in 1, but their last two digits
    // are 11, so they give "символов".
    const int nLast = nCount % 10;
    const int nLastTwo = nCount % 100;
    return nLast == 1 && nLastTwo != 11 ? QStringLiteral("символа") : QStringLiteral("символов");
}

}  // namespace

CDataExchange::CDataExchange(CPrompter& prompter, QWidget* pWindow, bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_prompter(prompter), m_pWindow(pWindow) {}

QString CDataExchange::IntegerMessage() {
    return QStringLiteral("Введите целое число.");
}

QString CDataExchange::IntegerRangeMessage(int nMin, int nMax) {
    return QStringLiteral("Введите целое число от %1 до %2.")
        .arg(QStringFromUtf8(FormatInt(nMin)), QStringFromUtf8(FormatInt(nMax)));
}

QString CDataExchange::MaxCharsMessage(int nChars) {
    return QStringLiteral("Введите не более %1 %2.")
        .arg(QStringFromUtf8(FormatInt(nChars)), CharactersWord(nChars));
}

bool CDataExchange::Skip(QWidget* pControl) {
    if (m_bFailed) {
        return true;
    }
    m_pLastControl = pControl;
    return false;
}

void CDataExchange::Fail(const QString& strMessage) {
    m_bFailed = true;
    m_prompter.MessageBox(m_pWindow, ApplicationName(), strMessage, CPrompter::EIcon::EXCLAMATION,
                          CPrompter::EButtons::OK);
    // The control is the one Skip recorded last, so a failed range or length check leads back to
    // the box just read. Selecting the text lets the user type over it.
    if (m_pLastControl != nullptr) {
        m_pLastControl->setFocus(Qt::OtherFocusReason);
        if (auto* pBox = qobject_cast<QLineEdit*>(m_pLastControl)) {
            pBox->selectAll();
        }
    }
}

void CDataExchange::Text(QLineEdit* pBox, std::string& strValue) {
    if (Skip(pBox)) {
        return;
    }
    if (!m_bSaveAndValidate) {
        const QString text = QStringFromCp1251(strValue);
        if (pBox->text() != text) {  // setting the same text again would lose the box's undo
            pBox->setText(text);
            pBox->setCursorPosition(0);  // a text too long for the box shows its beginning
        }
        return;
    }
    QString strMessage;
    if (!Cp1251FromQString(pBox->text(), strValue, strMessage)) {
        Fail(strMessage);
    }
}

void CDataExchange::Text(QLabel* pLabel, std::string& strValue) {
    if (Skip(pLabel)) {
        return;
    }
    if (!m_bSaveAndValidate) {
        pLabel->setText(QStringFromCp1251(strValue));
        return;
    }
    QString strMessage;
    if (!Cp1251FromQString(pLabel->text(), strValue, strMessage)) {
        Fail(strMessage);
    }
}

void CDataExchange::Int(QLineEdit* pBox, int& nValue) {
    if (Skip(pBox)) {
        return;
    }
    if (!m_bSaveAndValidate) {
        const QString text = QStringFromUtf8(FormatInt(nValue));
        if (pBox->text() != text) {
            pBox->setText(text);
        }
        return;
    }
    if (!ParseInt(pBox->text(), nValue)) {
        Fail(IntegerMessage());
    }
}

void CDataExchange::MinMaxInt(int nValue, int nMin, int nMax) {
    // After a failed Int the value is still the old one, and checking it would bring up a second
    // message. Both bounds are allowed: with 1 to 100, 100 passes and 101 fails.
    if (m_bFailed || !m_bSaveAndValidate) {
        return;
    }
    if (nValue < nMin || nValue > nMax) {
        Fail(IntegerRangeMessage(nMin, nMax));
    }
}

void CDataExchange::MaxChars(const std::string& strValue, int nChars) {
    if (m_bFailed) {
        return;
    }
    if (!m_bSaveAndValidate) {
        if (auto* pBox = qobject_cast<QLineEdit*>(m_pLastControl)) {
            if (auto* pValidator =
                    pBox->findChild<CMaxCharsValidator*>(QString(), Qt::FindDirectChildrenOnly)) {
                pValidator->m_nChars = nChars;
            } else {
                // setValidator does not take ownership; the box as parent deletes the validator.
                pBox->setValidator(new CMaxCharsValidator(nChars, pBox));
            }
        }
        return;
    }
    // Windows-1251 holds one byte per character.
    if (strValue.size() > static_cast<std::size_t>(nChars)) {
        Fail(MaxCharsMessage(nChars));
    }
}

void CDataExchange::Check(QAbstractButton* pBox, bool& bValue) {
    if (Skip(pBox)) {
        return;
    }
    if (m_bSaveAndValidate) {
        bValue = pBox->isChecked();
    } else {
        pBox->setChecked(bValue);
    }
}

void CDataExchange::Radio(std::initializer_list<QAbstractButton*> aButtons, int& nValue) {
    // The first button stands for the whole group when the focus is set, so an empty list has to
    // be turned away before it is dereferenced.
    if (aButtons.size() == 0 || Skip(*aButtons.begin())) {
        return;
    }
    // The index is the position in the list: with the second of three buttons checked, saving
    // stores 1, and loading 1 checks the second and unchecks the others.
    int nIndex = 0;
    if (m_bSaveAndValidate) {
        nValue = -1;
        for (QAbstractButton* pButton : aButtons) {
            if (pButton->isChecked()) {
                nValue = nIndex;
                break;
            }
            ++nIndex;
        }
        return;
    }
    for (QAbstractButton* pButton : aButtons) {
        // Auto-exclusive buttons refuse to be unchecked; -1 leaves none checked.
        const bool bExclusive = pButton->autoExclusive();
        pButton->setAutoExclusive(false);
        pButton->setChecked(nIndex == nValue);
        pButton->setAutoExclusive(bExclusive);
        ++nIndex;
    }
}

void CDataExchange::ComboIndex(QComboBox* pCombo, int& nValue) {
    if (Skip(pCombo)) {
        return;
    }
    if (m_bSaveAndValidate) {
        nValue = pCombo->currentIndex();
    } else {
        // An index outside the items clears the selection: with three items, 2 selects the last
        // one and 3 becomes -1.
        pCombo->setCurrentIndex(nValue >= 0 && nValue < pCombo->count() ? nValue : -1);
    }
}

void CDataExchange::ListIndex(QAbstractItemView* pList, int& nValue) {
    // A view without a model has no selection model either, so this test must come before the
    // dereference below. nValue then stays unchanged in both directions.
    if (Skip(pList) || pList->model() == nullptr) {
        return;
    }
    QItemSelectionModel& selection = *pList->selectionModel();
    if (m_bSaveAndValidate) {
        // selectedRows lists only rows selected across all their columns; with several of them,
        // the first in Qt's list is taken.
        const QModelIndexList aSelected = selection.selectedRows();
        nValue = aSelected.isEmpty() ? -1 : aSelected.front().row();
        return;
    }
    if (nValue >= 0 && nValue < pList->model()->rowCount()) {
        selection.setCurrentIndex(pList->model()->index(nValue, 0), QItemSelectionModel::ClearAndSelect);
    } else {
        // clear drops the current item as well as the selection.
        selection.clear();
    }
}
