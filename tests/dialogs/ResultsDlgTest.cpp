// "Результаты анализа": one line per answer, each heard as its text, all copied at once.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "dialogs/ResultsDlg.h"

namespace {

const QStringList LINES = {Q("Минимум: x = 0.8164965809, y = -1.088662108"), Q("Корень: x = 1.414213562")};

class ResultsDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Text left on the clipboard by an earlier test could otherwise pass for a copy made here.
        QGuiApplication::clipboard()->clear();
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
    }

    CResultsDlg m_dlg{Q("Экстремумы графика x^3-2*x"), LINES};
};

TEST_F(ResultsDlgTest, ListsEachAnswerOnItsLineHeardAsItsText) {
    EXPECT_EQ(m_dlg.windowTitle(), Q("Результаты анализа"));
    EXPECT_EQ(TextOf(m_dlg, "heading"), Q("Экстремумы графика x^3-2*x"));
    auto* pList = Control<QListWidget>(m_dlg, "answers");
    // The loop indexes LINES by the list's rows, so the counts have to agree before it starts.
    ASSERT_EQ(pList->count(), LINES.size());
    for (int i = 0; i < pList->count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pList->item(i)->text(), LINES[i]);
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pList);
        ASSERT_NE(pAccessible, nullptr);
        // The list's items are its accessible children (a list view's first child may be its header).
        bool bHeard = false;
        for (int c = 0; c < pAccessible->childCount(); ++c) {
            // The search is by text among all children, so an extra child such as a header does
            // not shift the match.
            bHeard = bHeard || pAccessible->child(c)->text(QAccessible::Name) == LINES[i];
        }
        EXPECT_TRUE(bHeard);
    }
}

TEST_F(ResultsDlgTest, CopyButtonPutsEveryLineOnTheClipboard) {
    Click(m_dlg, "copy");
    // The last line ends in a line break too: two answers give two breaks, not one between them.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), LINES[0] + Q("\n") + LINES[1] + Q("\n"));
    EXPECT_TRUE(m_dlg.isVisible());
}

TEST_F(ResultsDlgTest, CtrlCInTheListCopiesEveryLineNotOnlyTheCurrentOne) {
    auto* pList = Control<QListWidget>(m_dlg, "answers");
    // Making the second line current matters: a Qt item view by itself answers Ctrl+C by copying
    // just the current item, which would be LINES[1] alone.
    ClickLine(m_dlg, "answers", 1);
    pList->setFocus();
    // The key goes to the list itself, so the shortcut has to work while the list has the focus.
    QTest::keyClick(pList, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), m_dlg.Text());
    EXPECT_EQ(m_dlg.Text(), LINES[0] + Q("\n") + LINES[1] + Q("\n"));
}

TEST_F(ResultsDlgTest, ClosesThroughItsButtonBox) {
    Click(m_dlg, "close");
    EXPECT_FALSE(m_dlg.isVisible());
    // Closing counts as a rejection, since the dialog only shows answers and has nothing to
    // accept.
    EXPECT_EQ(m_dlg.result(), QDialog::Rejected);
}

TEST_F(ResultsDlgTest, EscCloses) {
    QTest::keyClick(&m_dlg, Qt::Key_Escape);
    EXPECT_FALSE(m_dlg.isVisible());
}

}  // namespace
