#pragma once

// Driving a real dialog like a user: controls found by their ids, typed into and clicked.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "ScriptedPrompter.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"

// A text of the program (UTF-8) as the widgets show it.
inline QString Q(const char* pszUtf8) {
    return QString::fromUtf8(pszUtf8);
}

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* pOut) {
    *pOut << '"' << text.toStdString() << '"';
}

// A control as a test names it: by its template number (ControlIds.h), or by its object name where it
// has no number (a part of a control, a box of Qt's own).
struct CControlKey {
    CControlKey(int nId) : m_nId(nId) {}  // NOLINT: a number is the usual way to name a control
    CControlKey(const char* pszName) : m_pszName(pszName) {}  // NOLINT
    int m_nId = 0;
    const char* m_pszName = nullptr;
};

inline std::ostream& operator<<(std::ostream& out, const CControlKey& key) {
    return key.m_pszName != nullptr ? out << key.m_pszName : out << key.m_nId;
}

// The control of the window with the dialog template's number (its "controlId"), or the object name.
template <class T>
T* FindControl(const QWidget& window, const CControlKey& key) {
    if (key.m_pszName != nullptr) {
        return window.findChild<T*>(QString::fromLatin1(key.m_pszName));
    }
    for (T* pControl : window.findChildren<T*>()) {
        if (ControlIdOf(*pControl) == key.m_nId) {
            return pControl;
        }
    }
    return nullptr;
}
template <class T>
T* Control(const QWidget& window, const CControlKey& key) {
    T* pControl = FindControl<T>(window, key);
    EXPECT_NE(pControl, nullptr) << "no control " << key;
    return pControl;
}

// Types characters into the focus of a widget, Cyrillic and other letters too (QTest's own typing
// knows only ASCII).
inline void TypeChars(QWidget* pWidget, const QString& strText) {
    for (const QChar c : strText) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(pWidget, QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pWidget, &press);
        QApplication::sendEvent(pWidget, &release);
    }
}

// Replaces the text of an edit box by typing.
inline void TypeInto(const QWidget& window, const CControlKey& key, const QString& strText) {
    auto* pBox = Control<QLineEdit>(window, key);
    pBox->selectAll();
    QTest::keyClick(pBox, Qt::Key_Delete);
    TypeChars(pBox, strText);
}

// Clicks a button near its left end, where a check box or radio button has its mark.
inline void Click(const QWidget& window, const CControlKey& key) {
    auto* pButton = Control<QAbstractButton>(window, key);
    QTest::mouseClick(pButton, Qt::LeftButton, {},
                      QPoint(std::min(8, pButton->width() / 2), pButton->height() / 2));
}

inline QString TextOf(const QWidget& window, const CControlKey& key) {
    if (auto* pBox = FindControl<QLineEdit>(window, key)) {
        return pBox->text();
    }
    return Control<QLabel>(window, key)->text();
}

// Picks an item of a combo box with the arrow keys, as a user does with the keyboard.
inline void ChooseItem(const QWidget& window, const CControlKey& key, int nIndex) {
    auto* pCombo = Control<QComboBox>(window, key);
    while (pCombo->currentIndex() < nIndex) {
        QTest::keyClick(pCombo, Qt::Key_Down);
    }
    while (pCombo->currentIndex() > nIndex) {
        QTest::keyClick(pCombo, Qt::Key_Up);
    }
}

// Where line nLine of a list (a list widget or a view of a model) is shown, in its viewport.
inline QRect LineRect(const QListView& list, int nLine) {
    return list.visualRect(list.model()->index(nLine, 0));
}

// Selects a line of a list box by clicking it; the list scrolls to it first, as a user would.
inline void ClickLine(const QWidget& window, const CControlKey& key, int nLine) {
    auto* pList = Control<QListView>(window, key);
    pList->scrollTo(pList->model()->index(nLine, 0));
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, LineRect(*pList, nLine).center());
}

// Shows a page of a property sheet by clicking its tab.
inline void ShowPage(const QWidget& sheet, int nPage) {
    auto* pTabs = sheet.findChild<QTabWidget*>();
    ASSERT_NE(pTabs, nullptr);
    QTest::mouseClick(pTabs->tabBar(), Qt::LeftButton, {}, pTabs->tabBar()->tabRect(nPage).center());
    ASSERT_EQ(pTabs->currentIndex(), nPage);
}

inline int SelectedLine(const QWidget& window, const CControlKey& key) {
    auto* pList = Control<QListView>(window, key);
    const QModelIndexList aSelected = pList->selectionModel()->selectedRows();
    return aSelected.isEmpty() ? -1 : aSelected.front().row();
}

// The texts of a list's lines, as shown.
inline std::vector<QString> LineTexts(const QWidget& window, const CControlKey& key) {
    std::vector<QString> aLines;
    auto* pList = Control<QListView>(window, key);
    for (int i = 0; i < pList->model()->rowCount(); ++i) {
        aLines.push_back(pList->model()->index(i, 0).data(Qt::DisplayRole).toString());
    }
    return aLines;
}

// The template number of the control that has the focus; 0 for none or one without a number.
inline int FocusId(const QWidget& window) {
    const QWidget* pFocus = window.focusWidget();
    return pFocus == nullptr ? 0 : ControlIdOf(*pFocus);
}

inline QString LastMessage(const CScriptedPrompter& prompter) {
    return prompter.m_aShown.empty() ? QString() : prompter.m_aShown.back().m_strText;
}
