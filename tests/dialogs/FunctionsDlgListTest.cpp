// The function list as a user works it with clicks and keys: which line is selected after Add,
// Change and Delete at each end and in the middle, the lists with one line and with none, Cancel,
// and a list of 100,000 graphs.
#include <QDialog>
#include <QListView>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "GraphBuilders.h"
#include "dialogs/FunctionsDlg.h"

namespace {

using CScript = CScriptedPrompter::CDialogScript;

// The graphs x+0, x+1, ... x+(nCount-1).
CGraphArray NumberedGraphs(int nCount) {
    CGraphArray graphs;
    for (int i = 0; i < nCount; ++i) {
        graphs.Add(ExplicitGraph("x+" + std::to_string(i)));
    }
    return graphs;
}

QString LineOf(const char* pszExpr) {
    return Q(pszExpr) + Q("; -3.000<=x<=3.000");
}

// An editor script that types an explicit expression and presses OK.
CScript TypeExpression(const char* pszExpr) {
    return [pszExpr](QDialog& editor) {
        TypeInto(editor, IDC_EXPRESSION, Q(pszExpr));
        Click(editor, IDOK);
    };
}

// Runs the list dialog with the list's script and then the editors' scripts in order; the
// dialog's answer.
int RunList(CFunctionsDlg& dlg, CScriptedPrompter& prompter, CScript list,
            std::vector<CScript> aEditors = {}) {
    prompter.AnswerDialog(std::move(list));
    for (CScript& editor : aEditors) {
        prompter.AnswerDialog(std::move(editor));
    }
    const int nAnswer = prompter.ExecDialog(dlg);
    EXPECT_TRUE(prompter.IsScriptUsedUp());
    return nAnswer;
}

QListView* List(const QDialog& dlg) {
    return Control<QListView>(dlg, IDC_GRAPH_LIST);
}

// The line is inside the part of the list that is shown.
bool IsShown(const QDialog& dlg, int nLine) {
    QListView* pList = List(dlg);
    return pList->viewport()->rect().intersects(LineRect(*pList, nLine));
}

enum class EAction { ADD, CHANGE, DELETE };

struct CSelectionCase {
    const char* m_pszName;
    EAction m_nAction;
    int m_nLine;  // clicked before the action
    std::vector<const char*> m_aLines;
    int m_nSelected;  // afterwards, and what OK gives back
};

void PrintTo(const CSelectionCase& test, std::ostream* pOut) {
    *pOut << test.m_pszName;
}

class FunctionsDlgSelection : public ::testing::TestWithParam<CSelectionCase> {};

// Three graphs x+0, x+1, x+2; the editor types "cos(x)".
TEST_P(FunctionsDlgSelection, FollowsTheRulesOfEachButton) {
    const CSelectionCase& test = GetParam();
    const CGraphArray given = NumberedGraphs(3);
    CScriptedPrompter prompter;
    CFunctionsDlg dlg(prompter, given, -1);
    const int nAnswer = RunList(
        dlg, prompter,
        [&test](QDialog& list) {
            ClickLine(list, IDC_GRAPH_LIST, test.m_nLine);
            ASSERT_EQ(SelectedLine(list, IDC_GRAPH_LIST), test.m_nLine);
            Click(list, test.m_nAction == EAction::ADD      ? IDC_ADD
                        : test.m_nAction == EAction::CHANGE ? IDC_CHANGE
                                                            : IDC_DELETE);
            std::vector<QString> aExpected;
            for (const char* pszExpr : test.m_aLines) {
                aExpected.push_back(LineOf(pszExpr));
            }
            EXPECT_EQ(LineTexts(list, IDC_GRAPH_LIST), aExpected);
            EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), test.m_nSelected);
            if (test.m_nSelected >= 0) {
                EXPECT_EQ(List(list)->currentIndex().row(), test.m_nSelected)
                    << "the focus line is the selected one";
            }
            Click(list, IDOK);
        },
        test.m_nAction == EAction::DELETE ? std::vector<CScript>{} : std::vector{TypeExpression("cos(x)")});
    ASSERT_EQ(nAnswer, QDialog::Accepted);
    EXPECT_EQ(dlg.Selection(), test.m_nSelected);
    ASSERT_EQ(dlg.Graphs().GetSize(), static_cast<std::int32_t>(test.m_aLines.size()));
    for (std::size_t i = 0; i < test.m_aLines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dlg.Graphs().GetAt(static_cast<std::int32_t>(i)).m_strExpr, test.m_aLines[i]);
    }
    EXPECT_EQ(given, NumberedGraphs(3)) << "the caller's graphs are never changed";
}

INSTANTIATE_TEST_SUITE_P(
    AtEachPlace, FunctionsDlgSelection,
    ::testing::Values(
        // Add appends a line that is not selected; the selection stays where it was.
        CSelectionCase{"AddWithTheFirstSelected", EAction::ADD, 0, {"x+0", "x+1", "x+2", "cos(x)"}, 0},
        CSelectionCase{"AddWithTheMiddleSelected", EAction::ADD, 1, {"x+0", "x+1", "x+2", "cos(x)"}, 1},
        CSelectionCase{"AddWithTheLastSelected", EAction::ADD, 2, {"x+0", "x+1", "x+2", "cos(x)"}, 2},
        // Change keeps the changed line selected in its place.
        CSelectionCase{"ChangeTheFirst", EAction::CHANGE, 0, {"cos(x)", "x+1", "x+2"}, 0},
        CSelectionCase{"ChangeTheMiddle", EAction::CHANGE, 1, {"x+0", "cos(x)", "x+2"}, 1},
        CSelectionCase{"ChangeTheLast", EAction::CHANGE, 2, {"x+0", "x+1", "cos(x)"}, 2},
        // Delete selects the line that moved up into the deleted one's place; after the last, none.
        CSelectionCase{"DeleteTheFirst", EAction::DELETE, 0, {"x+1", "x+2"}, 0},
        CSelectionCase{"DeleteTheMiddle", EAction::DELETE, 1, {"x+0", "x+2"}, 1},
        CSelectionCase{"DeleteTheLast", EAction::DELETE, 2, {"x+0", "x+1"}, -1}),
    [](const ::testing::TestParamInfo<CSelectionCase>& row) { return std::string(row.param.m_pszName); });

TEST(FunctionsDlgList, DeletingTheOnlyGraphLeavesAnEmptyListWithNothingSelected) {
    const CGraphArray given = NumberedGraphs(1);
    CScriptedPrompter prompter;
    CFunctionsDlg dlg(prompter, given, 0);
    const int nAnswer = RunList(dlg, prompter, [](QDialog& list) {
        EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), 0);
        QListView* pList = List(list);
        pList->setFocus();
        QTest::keyClick(pList, Qt::Key_Delete);
        EXPECT_TRUE(LineTexts(list, IDC_GRAPH_LIST).empty());
        EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), -1);
        EXPECT_FALSE(pList->currentIndex().isValid());
        // Nothing left to delete or change: no editor opens.
        QTest::keyClick(pList, Qt::Key_Delete);
        QTest::keyClick(pList, Qt::Key_Return);
        Click(list, IDC_CHANGE);
        EXPECT_TRUE(list.isVisible());
        Click(list, IDOK);
    });
    ASSERT_EQ(nAnswer, QDialog::Accepted);
    EXPECT_EQ(dlg.Graphs().GetSize(), 0);
    EXPECT_EQ(dlg.Selection(), -1);
    EXPECT_EQ(given.GetSize(), 1);
}

TEST(FunctionsDlgList, AnEmptyListTakesAGraphAndSelectsNothing) {
    const CGraphArray given;
    CScriptedPrompter prompter;
    CFunctionsDlg dlg(prompter, given, 0);
    const int nAnswer =
        RunList(dlg, prompter,
                [](QDialog& list) {
                    EXPECT_TRUE(LineTexts(list, IDC_GRAPH_LIST).empty());
                    EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), -1);
                    // A click on the empty list selects nothing, and Change and Delete do nothing.
                    QTest::mouseClick(List(list)->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
                    EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), -1);
                    Click(list, IDC_CHANGE);
                    Click(list, IDC_DELETE);
                    Click(list, IDC_ADD);
                    EXPECT_EQ(LineTexts(list, IDC_GRAPH_LIST), std::vector<QString>{LineOf("x^2")});
                    EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), -1);
                    Click(list, IDOK);
                },
                {TypeExpression("x^2")});
    ASSERT_EQ(nAnswer, QDialog::Accepted);
    ASSERT_EQ(dlg.Graphs().GetSize(), 1);
    EXPECT_EQ(dlg.Graphs().GetAt(0).m_strExpr, "x^2");
    EXPECT_EQ(dlg.Selection(), -1);
    EXPECT_TRUE(prompter.m_aShown.empty());
}

struct CCancelCase {
    const char* m_pszName;
    bool m_bByEsc;
};

void PrintTo(const CCancelCase& test, std::ostream* pOut) {
    *pOut << test.m_pszName;
}

class FunctionsDlgCancel : public ::testing::TestWithParam<CCancelCase> {};

// Whatever was added, changed and deleted, Cancel (the button or Esc) gives nothing back.
TEST_P(FunctionsDlgCancel, GivesNothingBack) {
    const CGraphArray given = NumberedGraphs(3);
    CScriptedPrompter prompter;
    CFunctionsDlg dlg(prompter, given, 1);
    const int nAnswer =
        RunList(dlg, prompter,
                [](QDialog& list) {
                    Click(list, IDC_ADD);
                    ClickLine(list, IDC_GRAPH_LIST, 0);
                    Click(list, IDC_CHANGE);
                    Click(list, IDC_DELETE);
                    ASSERT_EQ(LineTexts(list, IDC_GRAPH_LIST),
                              (std::vector<QString>{LineOf("x+1"), LineOf("x+2"), LineOf("x^3")}));
                    if (GetParam().m_bByEsc) {
                        QTest::keyClick(&list, Qt::Key_Escape);
                    } else {
                        Click(list, IDCANCEL);
                    }
                    EXPECT_FALSE(list.isVisible());
                },
                {TypeExpression("x^3"), TypeExpression("x-1")});
    EXPECT_EQ(nAnswer, QDialog::Rejected);
    EXPECT_EQ(given, NumberedGraphs(3));
}

INSTANTIATE_TEST_SUITE_P(ByButtonOrKey, FunctionsDlgCancel,
                         ::testing::Values(CCancelCase{"CancelButton", false}, CCancelCase{"Esc", true}),
                         [](const ::testing::TestParamInfo<CCancelCase>& row) {
                             return std::string(row.param.m_pszName);
                         });

constexpr int LONG_LIST = 100'000;

// A list of 100,000 graphs opens on the current line, shows it, moves with the arrow keys and gives
// back the line the user ended on.
TEST(FunctionsDlgList, ALongListOpensOnItsCurrentLineAndGivesBackTheLineChosen) {
    const CGraphArray given = NumberedGraphs(LONG_LIST);
    CScriptedPrompter prompter;
    CFunctionsDlg dlg(prompter, given, 76'543);
    const int nAnswer = RunList(dlg, prompter, [](QDialog& list) {
        EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), 76'543);
        EXPECT_TRUE(IsShown(list, 76'543)) << "the list scrolls to the current line";
        EXPECT_EQ(List(list)->model()->rowCount(), LONG_LIST);
        EXPECT_EQ(List(list)->currentIndex().data().toString(), LineOf("x+76543"));
        QListView* pList = List(list);
        pList->setFocus();
        QTest::keyClick(pList, Qt::Key_Down);
        QTest::keyClick(pList, Qt::Key_Down);
        QTest::keyClick(pList, Qt::Key_Up);
        EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), 76'544);
        QTest::keyClick(pList, Qt::Key_End);
        EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), LONG_LIST - 1);
        EXPECT_TRUE(IsShown(list, LONG_LIST - 1));
        ClickLine(list, IDC_GRAPH_LIST, 3);
        EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), 3);
        Click(list, IDOK);
    });
    ASSERT_EQ(nAnswer, QDialog::Accepted);
    EXPECT_EQ(dlg.Selection(), 3);
    EXPECT_EQ(dlg.Graphs(), given);
}

// Change (Enter) and Delete (the key) at the end of a list of 100,000 graphs: the editor opens on
// the last graph, and the lines around stay as they were.
TEST(FunctionsDlgList, ALongListChangesAndDeletesItsLastLine) {
    const CGraphArray given = NumberedGraphs(LONG_LIST);
    CScriptedPrompter prompter;
    CFunctionsDlg dlg(prompter, given, LONG_LIST - 1);
    const int nAnswer =
        RunList(dlg, prompter,
                [](QDialog& list) {
                    QListView* pList = List(list);
                    pList->setFocus();
                    QTest::keyClick(pList, Qt::Key_Return);
                    EXPECT_EQ(pList->model()->index(LONG_LIST - 1, 0).data().toString(), LineOf("sin(x)"));
                    EXPECT_EQ(pList->model()->index(LONG_LIST - 2, 0).data().toString(), LineOf("x+99998"));
                    EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), LONG_LIST - 1);
                    QTest::keyClick(pList, Qt::Key_Up);
                    QTest::keyClick(pList, Qt::Key_Delete);
                    EXPECT_EQ(pList->model()->rowCount(), LONG_LIST - 1);
                    EXPECT_EQ(SelectedLine(list, IDC_GRAPH_LIST), LONG_LIST - 2) << "the line that moved up";
                    EXPECT_EQ(pList->currentIndex().data().toString(), LineOf("sin(x)"));
                    EXPECT_TRUE(IsShown(list, LONG_LIST - 2));
                    Click(list, IDOK);
                },
                {[](QDialog& editor) {
                    EXPECT_EQ(TextOf(editor, IDC_EXPRESSION), Q("x+99999"));
                    TypeInto(editor, IDC_EXPRESSION, Q("sin(x)"));
                    Click(editor, IDOK);
                }});
    ASSERT_EQ(nAnswer, QDialog::Accepted);
    EXPECT_EQ(dlg.Selection(), LONG_LIST - 2);
    ASSERT_EQ(dlg.Graphs().GetSize(), LONG_LIST - 1);
    EXPECT_EQ(dlg.Graphs().GetAt(LONG_LIST - 3).m_strExpr, "x+99997");
    EXPECT_EQ(dlg.Graphs().GetAt(LONG_LIST - 2).m_strExpr, "sin(x)");
    EXPECT_EQ(given.GetSize(), LONG_LIST);
    EXPECT_EQ(given.GetAt(LONG_LIST - 1).m_strExpr, "x+99999");
}

}  // namespace
