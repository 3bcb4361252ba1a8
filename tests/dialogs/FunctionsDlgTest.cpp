// The function list through the Functions command: the working copy, the selection rules of Add,
// Change and Delete, and the editor opened from it.
#include <QDialog>
#include <QListView>

#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "CountingView.h"
#include "DialogDriver.h"
#include "GraphBuilders.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/FunctionsDlg.h"
#include "dialogs/GraphDlg.h"
#include "document/KurvexDoc.h"
#include "platform/qt/QtText.h"

namespace {

// Drives the Functions command on a real document, with scripted clicks in place of a user, and
// checks what reaches the document after OK and after Cancel. The fixture holds three graphs with
// the middle one current; RunFunctions queues the list's script and then the editors' scripts, and
// the command takes them as its dialogs open. Tests set up the document first, act and check
// inside the scripts, and check the document once the command returns. Later tests leave the
// document out: they check the text of a list line and use the dialogs directly as values.
class FunctionsDlgTest : public ::testing::Test {
protected:
    FunctionsDlgTest() {
        for (const char* pszExpr : {"x", "x^2", "sin(x)"}) {
            m_doc.m_graphs.Add(ExplicitGraph(pszExpr));
        }
        m_doc.m_nCurrent = 1;
        m_doc.AddView(&m_view);
    }

    // Runs the Functions command with the list's script and then, in order, the scripts of the
    // editors it opens.
    void RunFunctions(std::function<void(QDialog&)> script,
                      std::vector<std::function<void(QDialog&)>> aEditors = {}) {
        // The list opens before any editor, so its script has to be queued first; the editors'
        // scripts follow in the order the list's clicks open them.
        m_prompter.AnswerDialog(std::move(script));
        for (auto& editor : aEditors) {
            m_prompter.AnswerDialog(std::move(editor));
        }
        CDialogCommands commands(m_prompter, nullptr);
        commands.OnFunctions(m_doc);
        // A script left over means that an expected editor never opened.
        EXPECT_TRUE(m_prompter.IsScriptUsedUp());
    }

    std::vector<QString> Lines(const QDialog& dlg) { return LineTexts(dlg, IDC_GRAPH_LIST); }

    // The document as it would be written to a file, so that comparing two results covers all that
    // the file keeps and not just the fields a test names.
    std::string Bytes() {
        std::string strBytes;
        std::string strMessage;
        EXPECT_TRUE(m_doc.WriteToBytes(strBytes, strMessage));
        return strBytes;
    }

    CScriptedPrompter m_prompter;
    CKurvexDoc m_doc;
    CCountingView m_view;
};

// An editor script that types an explicit expression and presses OK.
std::function<void(QDialog&)> TypeExpression(const char* pszExpr) {
    // The pointer is captured, not the text, so the argument has to live until the editor runs;
    // string literals do.
    return [pszExpr](QDialog& dlg) {
        TypeInto(dlg, IDC_EXPRESSION, Q(pszExpr));
        Click(dlg, IDOK);
    };
}

}  // namespace

TEST_F(FunctionsDlgTest, OpensWithTheCurrentGraphSelected) {
    RunFunctions([this](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Q("Задание функций"));
        EXPECT_EQ(Lines(dlg), (std::vector<QString>{Q("x; -3.000<=x<=3.000"), Q("x^2; -3.000<=x<=3.000"),
                                                    Q("sin(x); -3.000<=x<=3.000")}));
        EXPECT_EQ(SelectedLine(dlg, IDC_GRAPH_LIST), 1);
        EXPECT_EQ(FocusId(dlg), IDOK);
        Click(dlg, IDCANCEL);
    });
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_view.m_nUpdates, 1);  // also after Cancel
}

TEST_F(FunctionsDlgTest, TabOrderIsTheTemplates) {
    RunFunctions([](QDialog& dlg) {
        std::vector<int> aIds;
        // The walk starts at the control that has the focus on opening, the OK button, and follows
        // the focus chain from there.
        QWidget* pWidget = dlg.focusWidget();
        for (int i = 0; i < 6; ++i) {
            aIds.push_back(ControlIdOf(*pWidget));
            pWidget = pWidget->nextInFocusChain();
            // The chain also holds widgets where Tab does not stop, such as labels; these are
            // skipped so that only the stops a user meets are recorded.
            while ((pWidget->focusPolicy() & Qt::TabFocus) == 0) {
                pWidget = pWidget->nextInFocusChain();
            }
        }
        EXPECT_EQ(aIds, (std::vector<int>{IDOK, IDCANCEL, IDC_GRAPH_LIST, IDC_ADD, IDC_DELETE, IDC_CHANGE}));
        Click(dlg, IDCANCEL);
    });
}

TEST_F(FunctionsDlgTest, AddAppendsWithoutMovingTheSelection) {
    RunFunctions(
        [this](QDialog& dlg) {
            Click(dlg, IDC_ADD);
            EXPECT_EQ(Lines(dlg).size(), 4u);
            EXPECT_EQ(Lines(dlg).back(), Q("cos(x); -3.000<=x<=3.000"));
            EXPECT_EQ(SelectedLine(dlg, IDC_GRAPH_LIST), 1);
            Click(dlg, IDOK);
        },
        {TypeExpression("cos(x)")});
    ASSERT_EQ(m_doc.m_graphs.GetSize(), 4);
    EXPECT_EQ(m_doc.m_graphs.GetAt(3).m_strExpr, "cos(x)");
    // A stored width is twice the thickness shown in the editor, so 2 is a thickness of 1.
    EXPECT_EQ(m_doc.m_graphs.GetAt(3).m_nWidth, 2);
    EXPECT_EQ(m_doc.m_nCurrent, 1);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_view.m_nUpdates, 1);
}

TEST_F(FunctionsDlgTest, AddWithNoSelectionKeepsNone) {
    m_doc.m_nCurrent = 7;  // beyond the list: no line selected
    RunFunctions(
        [this](QDialog& dlg) {
            EXPECT_EQ(SelectedLine(dlg, IDC_GRAPH_LIST), -1);
            Click(dlg, IDC_ADD);
            EXPECT_EQ(SelectedLine(dlg, IDC_GRAPH_LIST), -1);
            Click(dlg, IDOK);
        },
        {TypeExpression("x+1")});
    EXPECT_EQ(m_doc.m_graphs.GetSize(), 4);
    // The list reports no line as -1, but the document's current index becomes 0, not -1.
    EXPECT_EQ(m_doc.m_nCurrent, 0);  // no line selected at OK
}

// The editor is cancelled but the list is accepted, so the typed "x^5" has to be dropped by the
// editor's own Cancel and not by the list's.
TEST_F(FunctionsDlgTest, CancelledEditorChangesNothing) {
    RunFunctions(
        [this](QDialog& dlg) {
            Click(dlg, IDC_ADD);
            EXPECT_EQ(Lines(dlg).size(), 3u);
            Click(dlg, IDOK);
        },
        {[](QDialog& dlg) {
            TypeInto(dlg, IDC_EXPRESSION, Q("x^5"));
            Click(dlg, IDCANCEL);
        }});
    EXPECT_EQ(m_doc.m_graphs.GetSize(), 3);
}

TEST_F(FunctionsDlgTest, ChangeKeepsTheLineSelectedInItsPlace) {
    RunFunctions(
        [this](QDialog& dlg) {
            ClickLine(dlg, IDC_GRAPH_LIST, 2);
            Click(dlg, IDC_CHANGE);
            EXPECT_EQ(Lines(dlg)[2], Q("cos(x); -3.000<=x<=3.000"));
            EXPECT_EQ(SelectedLine(dlg, IDC_GRAPH_LIST), 2);
            Click(dlg, IDOK);
        },
        {[](QDialog& dlg) {
            EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION), Q("sin(x)"));
            TypeInto(dlg, IDC_EXPRESSION, Q("cos(x)"));
            Click(dlg, IDOK);
        }});
    EXPECT_EQ(m_doc.m_graphs.GetAt(2).m_strExpr, "cos(x)");
    EXPECT_EQ(m_doc.m_nCurrent, 2);
}

TEST_F(FunctionsDlgTest, DeleteSelectsTheLineThatMovedUp) {
    RunFunctions([this](QDialog& dlg) {
        Click(dlg, IDC_DELETE);  // line 1 of 3
        EXPECT_EQ(Lines(dlg),
                  (std::vector<QString>{Q("x; -3.000<=x<=3.000"), Q("sin(x); -3.000<=x<=3.000")}));
        EXPECT_EQ(SelectedLine(dlg, IDC_GRAPH_LIST), 1);
        Click(dlg, IDC_DELETE);  // the last line: none selected afterwards
        EXPECT_EQ(Lines(dlg).size(), 1u);
        EXPECT_EQ(SelectedLine(dlg, IDC_GRAPH_LIST), -1);
        Click(dlg, IDOK);
    });
    ASSERT_EQ(m_doc.m_graphs.GetSize(), 1);
    EXPECT_EQ(m_doc.m_graphs.GetAt(0).m_strExpr, "x");
    // With nothing selected at OK the current index falls back to 0, which here is the one graph
    // left.
    EXPECT_EQ(m_doc.m_nCurrent, 0);
}

TEST_F(FunctionsDlgTest, ChangeAndDeleteWithoutSelectionDoNothing) {
    // Equal to the number of graphs, so one past the last line: the list opens with none selected.
    m_doc.m_nCurrent = 3;
    // No editor is scripted: one opening would fail the test.
    RunFunctions([this](QDialog& dlg) {
        Click(dlg, IDC_CHANGE);
        Click(dlg, IDC_DELETE);
        EXPECT_EQ(Lines(dlg).size(), 3u);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(m_doc.m_graphs.GetSize(), 3);
    EXPECT_TRUE(m_prompter.m_aShown.empty());
}

TEST_F(FunctionsDlgTest, CancelAfterManyEditsLeavesTheDocumentByteForByte) {
    const std::string strBefore = Bytes();
    RunFunctions(
        [this](QDialog& dlg) {
            Click(dlg, IDC_ADD);
            ClickLine(dlg, IDC_GRAPH_LIST, 0);
            Click(dlg, IDC_CHANGE);
            Click(dlg, IDC_DELETE);
            Click(dlg, IDC_DELETE);
            Click(dlg, IDC_ADD);
            EXPECT_EQ(Lines(dlg).size(), 3u);
            Click(dlg, IDCANCEL);
        },
        {TypeExpression("x+1"), TypeExpression("x-1"), TypeExpression("x*x*x")});
    EXPECT_EQ(Bytes(), strBefore);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.m_nCurrent, 1);
    EXPECT_EQ(m_view.m_nUpdates, 1);
}

TEST_F(FunctionsDlgTest, AnOddStoredWidthComesBackEven) {
    CGraph odd = ExplicitGraph("x/2");
    // The editor works in whole thicknesses: 3 is shown as 1, and OK stores 1 * 2 = 2 even though
    // the user typed nothing.
    odd.m_nWidth = 3;
    m_doc.m_graphs.ElementAt(0) = odd;
    m_doc.m_nCurrent = 0;
    RunFunctions(
        [](QDialog& dlg) {
            Click(dlg, IDC_CHANGE);
            Click(dlg, IDOK);
        },
        {[](QDialog& dlg) {
            EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("1"));
            Click(dlg, IDOK);
        }});
    EXPECT_EQ(m_doc.m_graphs.GetAt(0).m_nWidth, 2);
}

// Numbers that six decimals cannot hold survive "Изменить..." and two OKs: the file keeps its bytes.
TEST_F(FunctionsDlgTest, ChangeWithOkUntouchedKeepsTheNumbersByteForByte) {
    // A reference into the document, so the assignments below change the stored graph itself.
    CGraph& graph = m_doc.m_graphs.ElementAt(0);
    graph.m_dStart = 1.0 / 3;
    graph.m_dEnd = 2 * std::numbers::pi;
    // With six decimals this step would read 0.000000, and 1/3 would come back as 0.333333. An
    // untouched field therefore has to give back the stored number, not the one parsed from its
    // text.
    graph.m_dStep = 2.5e-7;
    m_doc.m_nCurrent = 0;
    // Taken after the numbers are set, so it is the state that has to survive.
    const std::string strBefore = Bytes();
    RunFunctions(
        [](QDialog& dlg) {
            Click(dlg, IDC_CHANGE);
            Click(dlg, IDOK);
        },
        {[](QDialog& dlg) { Click(dlg, IDOK); }});
    EXPECT_EQ(Bytes(), strBefore);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_prompter.m_aShown.empty()) << m_prompter.m_aShown.front().m_strText.toStdString();
}

TEST_F(FunctionsDlgTest, EmptyDocumentGivesAnEmptyList) {
    // The current index is still 1 here and now points past the end; OK brings it back to 0.
    m_doc.m_graphs.SetSize(0);
    RunFunctions([this](QDialog& dlg) {
        EXPECT_TRUE(Lines(dlg).empty());
        Click(dlg, IDOK);
    });
    EXPECT_EQ(m_doc.m_graphs.GetSize(), 0);
    EXPECT_EQ(m_doc.m_nCurrent, 0);
    // OK marks the document as modified even though no graph was edited.
    EXPECT_TRUE(m_doc.IsModified());
}

// A limit that "%.3f" would show as 0.000 is shown with three significant digits; every other limit
// as "%.3f" shows it, zero too.
TEST(FunctionsDlgLine, ALimitThatIsNotZeroIsNeverShownAsZero) {
    CGraph graph;
    graph.m_strExpr = "x";
    graph.m_dStart = 0.0001;
    graph.m_dEnd = 0.0005;
    EXPECT_EQ(CFunctionsDlg::LineText(graph), Q("x; 0.000100<=x<=0.001"));
    graph.m_dStart = 0.0;
    graph.m_dEnd = 0.0004;
    EXPECT_EQ(CFunctionsDlg::LineText(graph), Q("x; 0.000<=x<=0.000400"));
    graph.m_dStart = -0.00000034;
    graph.m_dEnd = 2.5;
    EXPECT_EQ(CFunctionsDlg::LineText(graph), Q("x; -3.40e-07<=x<=2.500"));
}

// The variable's name appears in the limits only: with "s" the line still begins with "x(t)=", but
// ends in "<=s<=". The polar graph sets neither its variable nor its end, so "a" and 3.000 are the
// defaults of CGraph.
TEST(FunctionsDlgLine, EachKindHasItsLine) {
    CGraph parametric;
    parametric.m_nKind = GK_PARAMETRIC;
    parametric.m_strExprX = "cos(s)";
    parametric.m_strExprY = "sin(s)";
    parametric.m_strVarT = "s";
    parametric.m_dStart = 0;
    parametric.m_dEnd = 1.5;
    EXPECT_EQ(CFunctionsDlg::LineText(parametric), Q("x(t)=cos(s); y(t)=sin(s); 0.000<=s<=1.500"));
    CGraph polar;
    polar.m_nKind = GK_POLAR;
    polar.m_strExprR = "2a";
    polar.m_dStart = -0.0004;
    EXPECT_EQ(CFunctionsDlg::LineText(polar), Q("2a; -0.000400<=a<=3.000"));
    CGraph cyrillic;
    cyrillic.m_strExpr = "\xF4";  // Windows-1251 for ф: shown as the user typed it
    EXPECT_EQ(CFunctionsDlg::LineText(cyrillic), Q("ф; -3.000<=x<=3.000"));
}

namespace {

// The dialogs as values: the list takes graphs and a line and gives both back; the editor takes a
// graph and gives one back. No document, no window.
TEST(ValueDialogs, TheListGivesBackItsGraphsAndLineAndLeavesTheCallersAlone) {
    CScriptedPrompter prompter;
    CGraphArray graphs;
    CGraph first;
    first.m_strExpr = "x";
    graphs.Add(first);
    CGraph second;
    second.m_strExpr = "x^2";
    graphs.Add(second);
    CFunctionsDlg dlg(prompter, graphs, 1);
    prompter.AnswerDialog([](QDialog& list) {
        Click(list, IDC_ADD);  // "Добавить..."
        Click(list, IDOK);
    });
    // Queued second because it answers the editor that the Add click in the list's script opens.
    prompter.AnswerDialog([](QDialog& editor) {
        TypeInto(editor, IDC_EXPRESSION, Q("x^3"));
        Click(editor, IDOK);
    });
    ASSERT_EQ(prompter.ExecDialog(dlg), QDialog::Accepted);
    EXPECT_TRUE(prompter.IsScriptUsedUp());
    ASSERT_EQ(dlg.Graphs().GetSize(), 3);
    EXPECT_EQ(dlg.Graphs().GetAt(2).m_strExpr, "x^3");
    EXPECT_EQ(dlg.Selection(), 1);
    EXPECT_EQ(graphs.GetSize(), 2) << "the caller's graphs change only when the caller takes them";
}

// Width 6 is shown as thickness 3 and stored as 6 again, so an even width survives the round trip.
// An odd one does not: 7 also gives 3, the half being dropped.
TEST(ValueDialogs, TheEditorGivesBackTheGraphWithTheWidthAtTheStoredScale) {
    CScriptedPrompter prompter;
    CGraph graph;
    graph.m_strExpr = "sin(x)";
    graph.m_nWidth = 6;
    CGraphDlg editor(prompter, graph);
    EXPECT_EQ(editor.Graph().m_nWidth, 6) << "unchanged before OK";
    prompter.AnswerDialog([](QDialog& dlg) {
        TypeInto(dlg, IDC_EXPRESSION, Q("cos(x)"));
        Click(dlg, IDOK);
    });
    ASSERT_EQ(prompter.ExecDialog(editor), QDialog::Accepted);
    EXPECT_EQ(editor.Graph().m_strExpr, "cos(x)");
    EXPECT_EQ(editor.Graph().m_nWidth, 6);
    EXPECT_EQ(CGraphDlg::ThicknessOfWidth(7), 3);
    EXPECT_EQ(CGraphDlg::WidthOfThickness(3), 6);
}

}  // namespace

namespace {

// Checks the text the editor opens with before replacing it, which proves that the editor was
// opened for the intended line. Both pointers are kept until the script runs, so pass literals.
std::function<void(QDialog&)> ExpectExpressionAndType(const char* pszShown, const char* pszTyped) {
    return [pszShown, pszTyped](QDialog& dlg) {
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION), Q(pszShown));
        TypeInto(dlg, IDC_EXPRESSION, Q(pszTyped));
        Click(dlg, IDOK);
    };
}

}  // namespace

TEST_F(FunctionsDlgTest, DoubleClickAndEnterChangeALineDeleteDeletesIt) {
    RunFunctions(
        [this](QDialog& dlg) {
            auto* pList = Control<QListView>(dlg, IDC_GRAPH_LIST);
            const QRect line0 = LineRect(*pList, 0);
            // A double-click as the window system sends it: a click, then the second press as a double.
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, line0.center());
            QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, line0.center());
            EXPECT_EQ(Lines(dlg)[0], Q("x+1; -3.000<=x<=3.000"));
            ClickLine(dlg, IDC_GRAPH_LIST, 2);
            pList->setFocus();
            QTest::keyClick(pList, Qt::Key_Return);
            EXPECT_TRUE(dlg.isVisible()) << "Enter on a line is not the OK button";
            EXPECT_EQ(Lines(dlg)[2], Q("cos(x); -3.000<=x<=3.000"));
            ClickLine(dlg, IDC_GRAPH_LIST, 1);
            // The key goes to the list, not to the dialog, and removes the middle line; the
            // changed lines on both sides have to stay.
            QTest::keyClick(pList, Qt::Key_Delete);
            EXPECT_EQ(Lines(dlg),
                      (std::vector<QString>{Q("x+1; -3.000<=x<=3.000"), Q("cos(x); -3.000<=x<=3.000")}));
            Click(dlg, IDOK);
        },
        {ExpectExpressionAndType("x", "x+1"), ExpectExpressionAndType("sin(x)", "cos(x)")});
    ASSERT_EQ(m_doc.m_graphs.GetSize(), 2);
    EXPECT_EQ(m_doc.m_graphs.GetAt(0).m_strExpr, "x+1");
    EXPECT_EQ(m_doc.m_graphs.GetAt(1).m_strExpr, "cos(x)");
}

TEST_F(FunctionsDlgTest, EachLineShowsASampleOfItsGraphsColour) {
    // The first and last graphs get different colours, so a sample taken from the wrong graph
    // would show.
    m_doc.m_graphs.ElementAt(0).m_crColor = MakeRgb(255, 0, 0);
    m_doc.m_graphs.ElementAt(2).m_crColor = MakeRgb(0, 0, 255);
    RunFunctions([this](QDialog& dlg) {
        auto* pList = Control<QListView>(dlg, IDC_GRAPH_LIST);
        for (const auto& [nLine, color] :
             {std::pair{0, QColor(255, 0, 0)}, std::pair{2, QColor(0, 0, 255)}}) {
            SCOPED_TRACE(nLine);
            // The sample is read from the model's decoration role, so the check does not depend on
            // how the list is painted or scrolled.
            const QIcon icon = pList->model()->index(nLine, 0).data(Qt::DecorationRole).value<QIcon>();
            // A null icon has no sizes, and front() below needs at least one.
            ASSERT_FALSE(icon.isNull());
            const QImage sample = icon.pixmap(icon.availableSizes().front()).toImage();
            // The centre pixel is compared, so a frame around the edge of the sample would not
            // matter.
            EXPECT_EQ(QColor(sample.pixel(sample.width() / 2, sample.height() / 2)), color);
        }
        // The line's text stays as it was.
        EXPECT_EQ(Lines(dlg)[0], Q("x; -3.000<=x<=3.000"));
        Click(dlg, IDCANCEL);
    });
}
