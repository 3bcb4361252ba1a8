// The graph editor driven like a user: kinds, letters, the spin, colours and the checks of OK.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "CaseName.h"
#include "DialogDriver.h"
#include "LocaleGuard.h"
#include "dialogs/ColorSwatch.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/FunctionsDlg.h"
#include "dialogs/GraphDlg.h"
#include "platform/qt/QtText.h"

namespace {

const char* const BOXES[] = {"1000", "1001", "1004", "1045", "1049", "1050", "1051", "1054"};

// Runs the editor on graph with the script; the result of the dialog.
int RunEditor(CScriptedPrompter& prompter, CGraphDlg& editor, std::function<void(QDialog&)> script) {
    prompter.AnswerDialog(std::move(script));
    return prompter.ExecDialog(editor);
}

// A default graph with an expression in every slot, so that OK can close the editor.
CGraph Drawable() {
    CGraph graph;
    graph.m_strExpr = "x";
    graph.m_strExprX = "t";
    graph.m_strExprY = "t";
    graph.m_strExprR = "1";
    return graph;
}

}  // namespace

TEST(GraphDlg, DefaultGraphOpensAsExplicit) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    const int nResult = RunEditor(prompter, editor, [](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Q("Добавление графика"));
        EXPECT_EQ(Control<QComboBox>(dlg, "1018")->currentText(), Q("Явно"));
        EXPECT_EQ(Control<QComboBox>(dlg, "1018")->count(), 3);
        EXPECT_EQ(TextOf(dlg, "1048"), Q("f(x)="));
        EXPECT_EQ(TextOf(dlg, "1053"), QString());
        EXPECT_EQ(TextOf(dlg, "1000"), QString());
        EXPECT_EQ(TextOf(dlg, "1054"), Q("x"));
        EXPECT_EQ(TextOf(dlg, "1004"), Q("-3.000000"));
        EXPECT_EQ(TextOf(dlg, "1045"), Q("3.000000"));
        EXPECT_EQ(TextOf(dlg, "1049"), Q("10.000000"));
        EXPECT_EQ(TextOf(dlg, "1050"), Q("0.100000"));
        EXPECT_EQ(TextOf(dlg, "1051"), Q("1"));
        EXPECT_FALSE(Control<QLineEdit>(dlg, "1001")->isVisible());
        EXPECT_EQ(Control<CColorSwatch>(dlg, "1055")->GetColor(), 0u);
        EXPECT_EQ(FocusId(dlg), Q("1018"));
        for (const char* pszId : BOXES) {
            EXPECT_FALSE(Control<QWidget>(dlg, pszId)->accessibleName().isEmpty()) << pszId;
        }
        Click(dlg, "2");
    });
    EXPECT_EQ(nResult, QDialog::Rejected);
    EXPECT_TRUE(prompter.m_aShown.empty());
}

// The ids of the tab stops in the order Tab visits them, from the first.
std::vector<QString> TabOrder(const QWidget& dlg, const char* pszFirst) {
    std::vector<QString> aIds;
    QWidget* pFirst = Control<QWidget>(dlg, pszFirst);
    QWidget* pWidget = pFirst;
    do {
        if ((pWidget->focusPolicy() & Qt::TabFocus) != 0 && pWidget->isVisibleTo(&dlg) &&
            !ControlIdOf(*pWidget).isEmpty()) {
            aIds.push_back(ControlIdOf(*pWidget));
        }
        pWidget = pWidget->nextInFocusChain();
    } while (pWidget != pFirst && aIds.size() < 40);
    return aIds;
}

TEST(GraphDlg, TabOrderIsTheTemplates) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    RunEditor(prompter, editor, [](QDialog& dlg) {
        ChooseItem(dlg, "1018", GK_PARAMETRIC);
        const std::vector<QString> aExpected = {Q("1018"), Q("1000"), Q("1001"), Q("1004"),
                                                Q("1045"), Q("1049"), Q("1050"), Q("1051"),
                                                Q("1052"), Q("1"),    Q("2"),    Q("1054")};
        EXPECT_EQ(TabOrder(dlg, "1018"), aExpected);
        Click(dlg, "2");
    });
}

TEST(GraphDlg, ControlsHaveTheTableColours) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    RunEditor(prompter, editor, [](QDialog& dlg) {
        const struct {
            const char* pszId;
            QColor back;
        } aCases[] = {{"1000", QColor(255, 255, 150)}, {"1001", QColor(255, 255, 150)},
                      {"1004", QColor(200, 255, 112)}, {"1045", QColor(200, 255, 112)},
                      {"1049", QColor(200, 255, 112)}, {"1050", QColor(200, 255, 112)},
                      {"1051", QColor(255, 200, 112)}, {"1054", QColor(255, 200, 112)},
                      {"1018", QColor(200, 255, 255)}};
        for (const auto& c : aCases) {
            SCOPED_TRACE(c.pszId);
            const QPalette palette = Control<QWidget>(dlg, c.pszId)->palette();
            EXPECT_EQ(palette.color(QPalette::Base), c.back);
            EXPECT_EQ(palette.color(QPalette::Text), QColor(Qt::black));
        }
        EXPECT_EQ(Control<QComboBox>(dlg, "1018")->view()->palette().color(QPalette::Base),
                  QColor(200, 255, 255));
        EXPECT_EQ(dlg.palette().color(QPalette::Window), QColor(192, 192, 192));
        EXPECT_EQ(Control<QWidget>(dlg, "1048")->palette().color(QPalette::WindowText), QColor(Qt::black));
        Click(dlg, "2");
    });
}

TEST(GraphDlg, SwitchingTheKindLosesNothing) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    const int nResult = RunEditor(prompter, editor, [](QDialog& dlg) {
        TypeInto(dlg, "1000", Q("sin(x)"));
        ChooseItem(dlg, "1018", GK_PARAMETRIC);
        EXPECT_TRUE(Control<QLineEdit>(dlg, "1001")->isVisible());
        EXPECT_EQ(TextOf(dlg, "1048"), Q("x(t)="));
        EXPECT_EQ(TextOf(dlg, "1053"), Q("y(t)="));
        EXPECT_EQ(TextOf(dlg, "1054"), Q("t"));
        EXPECT_EQ(TextOf(dlg, "1000"), QString());
        TypeInto(dlg, "1000", Q("cos(t)"));
        TypeInto(dlg, "1001", Q("sin(t)"));
        ChooseItem(dlg, "1018", GK_POLAR);
        EXPECT_FALSE(Control<QLineEdit>(dlg, "1001")->isVisible());
        EXPECT_EQ(TextOf(dlg, "1048"), Q("r(a)="));
        EXPECT_EQ(TextOf(dlg, "1053"), QString());
        TypeInto(dlg, "1000", Q("1+a"));
        ChooseItem(dlg, "1018", GK_EXPLICIT);
        EXPECT_EQ(TextOf(dlg, "1000"), Q("sin(x)"));
        EXPECT_EQ(TextOf(dlg, "1048"), Q("f(x)="));
        ChooseItem(dlg, "1018", GK_PARAMETRIC);
        EXPECT_EQ(TextOf(dlg, "1000"), Q("cos(t)"));
        EXPECT_EQ(TextOf(dlg, "1001"), Q("sin(t)"));
        Click(dlg, "1");
    });
    ASSERT_EQ(nResult, QDialog::Accepted);
    EXPECT_EQ(editor.m_nKind, GK_PARAMETRIC);
    EXPECT_EQ(editor.m_strExpr, "sin(x)");
    EXPECT_EQ(editor.m_strExprX, "cos(t)");
    EXPECT_EQ(editor.m_strExprY, "sin(t)");
    EXPECT_EQ(editor.m_strExprR, "1+a");
    EXPECT_EQ(editor.m_strVarT, "t");
    EXPECT_TRUE(prompter.m_aShown.empty());
}

TEST(GraphDlg, LabelsFollowTheLetterAndALetterIsLatin) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    RunEditor(prompter, editor, [&prompter](QDialog& dlg) {
        ChooseItem(dlg, "1018", GK_PARAMETRIC);
        TypeInto(dlg, "1054", Q("s"));
        EXPECT_EQ(TextOf(dlg, "1048"), Q("x(s)="));
        EXPECT_EQ(TextOf(dlg, "1053"), Q("y(s)="));
        EXPECT_TRUE(prompter.m_aShown.empty());
        // A character outside the code page is no Latin letter either: the same message, not the
        // exchange's word about the code page.
        for (const char* pszBad : {"1", "ж", "√", "中"}) {
            SCOPED_TRACE(pszBad);
            const std::size_t nShown = prompter.m_aShown.size();
            Control<QLineEdit>(dlg, "1054")->selectAll();
            TypeChars(Control<QLineEdit>(dlg, "1054"), Q(pszBad));
            ASSERT_EQ(prompter.m_aShown.size(), nShown + 1);
            EXPECT_EQ(prompter.m_aShown.back().m_strCaption, Q("Ошибка"));
            EXPECT_EQ(prompter.m_aShown.back().m_strText, Q("Переменная должна быть латинской буквой."));
            EXPECT_EQ(prompter.m_aShown.back().m_nIcon, CPrompter::EIcon::EXCLAMATION);
            EXPECT_EQ(TextOf(dlg, "1054"), Q("s"));
            EXPECT_EQ(TextOf(dlg, "1048"), Q("x(s)="));
            EXPECT_EQ(FocusId(dlg), Q("1054"));
        }
        // An empty letter is no error: the labels lose it.
        TypeInto(dlg, "1054", QString());
        EXPECT_EQ(TextOf(dlg, "1048"), Q("x()="));
        TypeInto(dlg, "1054", Q("u"));
        TypeInto(dlg, "1000", Q("cos(u)"));
        TypeInto(dlg, "1001", Q("2u"));
        const std::size_t nShown = prompter.m_aShown.size();
        Click(dlg, "1");
        EXPECT_EQ(prompter.m_aShown.size(), nShown) << LastMessage(prompter).toStdString();
    });
    EXPECT_EQ(editor.m_strVarT, "u");
    EXPECT_EQ(editor.m_strExprY, "2u");
    EXPECT_EQ(editor.m_strVar, "x");
}

// A thickness that is no number is reported by every exchange, on a kind change too; the kind still
// changes and the box gets its last good value back.
TEST(GraphDlg, ABadThicknessIsReportedOnAKindChange) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    RunEditor(prompter, editor, [&prompter](QDialog& dlg) {
        TypeInto(dlg, "1051", Q("abc"));
        ChooseItem(dlg, "1018", GK_POLAR);
        ASSERT_EQ(prompter.m_aShown.size(), 1u);
        EXPECT_EQ(LastMessage(prompter), Q("Введите целое число."));
        EXPECT_EQ(TextOf(dlg, "1048"), Q("r(a)="));
        EXPECT_EQ(TextOf(dlg, "1051"), Q("1"));
        Click(dlg, "2");
    });
}

// The exchange stops at the refused box: the members before it are read, those after it keep
// their old values.
TEST(GraphDlg, TheExchangeStopsAtTheRefusedBox) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    RunEditor(prompter, editor, [](QDialog& dlg) {
        TypeInto(dlg, "1000", Q("x+1"));
        TypeInto(dlg, "1051", Q("1.5"));
        TypeInto(dlg, "1004", Q("5"));
        Click(dlg, "1");
        EXPECT_EQ(FocusId(dlg), Q("1051"));
        EXPECT_TRUE(Control<QLineEdit>(dlg, "1051")->hasSelectedText());
        Click(dlg, "2");
    });
    EXPECT_EQ(editor.m_strFirst, "x+1");
    EXPECT_EQ(editor.m_strStart, "-3.000000");
    EXPECT_EQ(editor.m_nThickness, 1);
    ASSERT_EQ(prompter.m_aShown.size(), 1u);
    EXPECT_EQ(LastMessage(prompter), Q("Введите целое число."));
}

TEST(GraphDlg, TheLetterBoxHoldsOneCharacter) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    RunEditor(prompter, editor, [](QDialog& dlg) {
        QTest::keyClick(Control<QLineEdit>(dlg, "1054"), Qt::Key_End);
        QTest::keyClicks(Control<QLineEdit>(dlg, "1054"), Q("y"));
        EXPECT_EQ(TextOf(dlg, "1054"), Q("x"));
        Click(dlg, "2");
    });
}

TEST(GraphDlg, ALongerStoredLetterIsRefusedOnOk) {
    CScriptedPrompter prompter;
    CGraph graph;
    graph.m_strVar = "xy";  // only a file can hold this
    graph.m_strExpr = "x";
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [&prompter](QDialog& dlg) {
        Click(dlg, "1");
        EXPECT_EQ(LastMessage(prompter), Q("Введите не более 1 символа."));
        EXPECT_EQ(prompter.m_aShown.back().m_strCaption, Q("Kurvex"));
        EXPECT_EQ(FocusId(dlg), Q("1054"));
        EXPECT_TRUE(dlg.isVisible());
        TypeInto(dlg, "1054", Q("x"));
        Click(dlg, "1");
    });
    EXPECT_EQ(nResult, QDialog::Accepted);
    EXPECT_EQ(editor.m_strVar, "x");
}

TEST(GraphDlg, SpinStepsWithinZeroToHundred) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    RunEditor(prompter, editor, [](QDialog& dlg) {
        auto* pUp = Control<QAbstractButton>(dlg, "1056.up");
        auto* pDown = Control<QAbstractButton>(dlg, "1056.down");
        QTest::mouseClick(pUp, Qt::LeftButton);
        EXPECT_EQ(TextOf(dlg, "1051"), Q("2"));
        QTest::mouseClick(pDown, Qt::LeftButton);
        QTest::mouseClick(pDown, Qt::LeftButton);
        EXPECT_EQ(TextOf(dlg, "1051"), Q("0"));
        QTest::mouseClick(pDown, Qt::LeftButton);
        EXPECT_EQ(TextOf(dlg, "1051"), Q("0"));
        TypeInto(dlg, "1051", Q("100"));
        QTest::mouseClick(pUp, Qt::LeftButton);
        EXPECT_EQ(TextOf(dlg, "1051"), Q("100"));
        QTest::keyClick(Control<QLineEdit>(dlg, "1051"), Qt::Key_Down);
        EXPECT_EQ(TextOf(dlg, "1051"), Q("99"));
        QTest::keyClick(Control<QLineEdit>(dlg, "1051"), Qt::Key_Up);
        EXPECT_EQ(TextOf(dlg, "1051"), Q("100"));
        Click(dlg, "1");
    });
    EXPECT_EQ(editor.m_nThickness, 100);
}

TEST(GraphDlg, ColourChooserOkRepaintsTheSwatchCancelKeepsIt) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    prompter.AnswerColor(QColor(255, 0, 0));
    prompter.AnswerColor(std::nullopt);
    RunEditor(prompter, editor, [](QDialog& dlg) {
        auto* pSwatch = Control<CColorSwatch>(dlg, "1055");
        Click(dlg, "1052");
        EXPECT_EQ(pSwatch->GetColor(), MakeRgb(255, 0, 0));
        const QImage image = pSwatch->grab().toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(image.width() / 2, 0), QColor(0, 0, 0));  // the outline
        Click(dlg, "1052");
        EXPECT_EQ(pSwatch->GetColor(), MakeRgb(255, 0, 0));
        Click(dlg, "1");
    });
    EXPECT_EQ(editor.m_crColor, MakeRgb(255, 0, 0));
    EXPECT_TRUE(prompter.IsScriptUsedUp());
}

// --- OK: what is checked, in which order, with which message and where the focus goes ---

struct OkCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> aTyped;  // box, text (UTF-8)
    const char* pszMessage;                                   // nullptr: no message
    const char* pszFocus;                                     // nullptr: the dialog closes with OK
    int nKind = GK_EXPLICIT;
};

void PrintTo(const OkCase& c, std::ostream* pOut) {
    *pOut << c.name;
}

class GraphDlgOkTest : public ::testing::TestWithParam<OkCase> {};

TEST_P(GraphDlgOkTest, ChecksInOrder) {
    const OkCase& c = GetParam();
    CScriptedPrompter prompter;
    CGraph graph;
    graph.m_nKind = c.nKind;
    graph.m_strExpr = "x";
    graph.m_strExprX = "t";
    graph.m_strExprY = "t";
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [&](QDialog& dlg) {
        for (const auto& [pszId, pszText] : c.aTyped) {
            TypeInto(dlg, pszId, Q(pszText));
        }
        Click(dlg, "1");
        if (c.pszFocus != nullptr) {
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(FocusId(dlg), Q(c.pszFocus));
            for (const auto& [pszId, pszText] : c.aTyped) {
                EXPECT_EQ(TextOf(dlg, pszId), Q(pszText)) << "the box keeps what was typed";
            }
            Click(dlg, "2");
        }
    });
    EXPECT_EQ(nResult, c.pszFocus == nullptr ? QDialog::Accepted : QDialog::Rejected);
    if (c.pszMessage == nullptr) {
        EXPECT_TRUE(prompter.m_aShown.empty()) << Utf8FromQString(LastMessage(prompter));
    } else {
        ASSERT_EQ(prompter.m_aShown.size(), 1u);
        EXPECT_EQ(Utf8FromQString(LastMessage(prompter)), c.pszMessage);
    }
}

const char* const STEP_MESSAGE = "Ошибка. Шаг должен быть положительным.";
// An explicit graph joins no two samples when the step exceeds the break threshold.
const char* const THRESHOLD_MESSAGE = "Ошибка. Шаг больше, чем «Точки разрыва».";

INSTANTIATE_TEST_SUITE_P(
    Table, GraphDlgOkTest,
    ::testing::Values(
        OkCase{"EmptyExpression", {{"1000", ""}}, "Ошибка.\nВыражение не задано.", "1000"},
        OkCase{"ExpressionBeforeNumbers",
               {{"1000", "x+"}, {"1004", "1e-3"}},
               "Ошибка вы выражении.\n\"+\" - бинарный оператор.",
               "1000"},
        OkCase{"WrongLetterInExpression", {{"1000", "y"}}, "Ошибка вы выражении.\n\"y\"", "1000"},
        OkCase{
            "EmptySecondExpression", {{"1001", ""}}, "Ошибка.\nВыражение не задано.", "1001", GK_PARAMETRIC},
        OkCase{"ExponentRefused", {{"1004", "1e-3"}}, "Ошибка вы выражении.\n\"1e\"", "1004"},
        OkCase{"CommaRefused", {{"1045", "3,5"}}, "Ошибка вы выражении.\n\"3,5\"", "1045"},
        OkCase{"DivisionByZeroSilent", {{"1049", "1/0"}}, nullptr, "1049"},
        OkCase{"RootOfNegativeSilent", {{"1004", "sqrt(0-1)"}}, nullptr, "1004"},
        OkCase{"InfiniteSilent", {{"1045", "10^400"}}, nullptr, "1045"},
        OkCase{"StepZero", {{"1050", "0"}}, STEP_MESSAGE, "1050"},
        OkCase{"StepNegative", {{"1050", "-0.1"}}, STEP_MESSAGE, "1050"},
        OkCase{"ThicknessNotInteger", {{"1051", "abc"}}, "Введите целое число.", "1051"},
        OkCase{"ThicknessAbove", {{"1051", "101"}}, "Введите целое число от 0 до 100.", "1051"},
        OkCase{"ThicknessBelow", {{"1051", "-1"}}, "Введите целое число от 0 до 100.", "1051"},
        OkCase{"ThicknessBeforeExpression", {{"1051", "x"}, {"1000", ""}}, "Введите целое число.", "1051"},
        OkCase{"StepAboveThreshold", {{"1050", "10.5"}}, THRESHOLD_MESSAGE, "1050"},
        OkCase{"ThresholdBelowStep", {{"1049", "0.05"}}, THRESHOLD_MESSAGE, "1050"},
        OkCase{"NegativeThreshold", {{"1049", "-1"}}, THRESHOLD_MESSAGE, "1050"},
        OkCase{"StepNegativeBeforeThreshold", {{"1049", "-1"}, {"1050", "-2"}}, STEP_MESSAGE, "1050"},
        OkCase{"StepEqualToThresholdAccepted", {{"1049", "0.5"}, {"1050", "0.5"}}, nullptr, nullptr},
        OkCase{"StepAboveThresholdParametricAccepted", {{"1050", "20"}}, nullptr, nullptr, GK_PARAMETRIC},
        OkCase{
            "StepAboveThresholdPolarAccepted", {{"1000", "1"}, {"1050", "20"}}, nullptr, nullptr, GK_POLAR},
        OkCase{"TinyStepAccepted", {{"1050", "0.000001"}}, nullptr, nullptr},
        OkCase{"ImplicitProductAccepted", {{"1000", "2x"}}, nullptr, nullptr},
        OkCase{"UpperCaseLetterAccepted", {{"1054", "X"}, {"1000", "X^2"}}, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<OkCase>& row) { return std::string(row.param.name); });

TEST(GraphDlg, CharacterOutsideTheCodePageIsNamed) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    RunEditor(prompter, editor, [&prompter](QDialog& dlg) {
        TypeInto(dlg, "1000", Q("x+√"));
        Click(dlg, "1");
        ASSERT_EQ(prompter.m_aShown.size(), 1u);
        EXPECT_TRUE(LastMessage(prompter).contains(Q("√")));
        EXPECT_EQ(FocusId(dlg), Q("1000"));
        Click(dlg, "2");
    });
}

struct NumberCase {
    const char* name;
    const char* pszText;
    double dValue;
};

class GraphDlgNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(GraphDlgNumberTest, StartTakesConstantExpressions) {
    CScriptedPrompter prompter;
    CGraph graph;
    graph.m_strExpr = "x";
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [](QDialog& dlg) {
        TypeInto(dlg, "1004", Q(GetParam().pszText));
        Click(dlg, "1");
    });
    ASSERT_EQ(nResult, QDialog::Accepted);
    EXPECT_DOUBLE_EQ(editor.m_dStart, GetParam().dValue);
    EXPECT_EQ(editor.m_strStart, GetParam().pszText);  // as typed, not normalised
    EXPECT_DOUBLE_EQ(editor.m_dEnd, 3.0);
    EXPECT_DOUBLE_EQ(editor.m_dBreak, 10.0);
    EXPECT_DOUBLE_EQ(editor.m_dStep, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Table, GraphDlgNumberTest,
                         ::testing::Values(NumberCase{"SqrtTwoHalf", "sqrt(2)/2", std::sqrt(2.0) / 2},
                                           NumberCase{"Zero", "zero", 0.0},
                                           NumberCase{"Bracketed", "(0-3)", -3.0},
                                           NumberCase{"Minus", "-3", -3.0}, NumberCase{"Product", "2*3", 6.0},
                                           NumberCase{"Point", "2.5", 2.5}),
                         [](const ::testing::TestParamInfo<NumberCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(GraphDlg, ExpressionsComeBackAsTyped) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    RunEditor(prompter, editor, [](QDialog& dlg) {
        TypeInto(dlg, "1000", Q("2X"));
        TypeInto(dlg, "1054", Q("X"));
        Click(dlg, "1");
    });
    EXPECT_EQ(editor.m_strExpr, "2X");
    EXPECT_EQ(editor.m_strVar, "X");
}

TEST(GraphDlg, CancelAfterEditsIsRejected) {
    CScriptedPrompter prompter;
    CGraph graph;
    graph.m_strExpr = "x^2";
    const CGraph before = graph;
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [](QDialog& dlg) {
        TypeInto(dlg, "1000", Q("x^3"));
        ChooseItem(dlg, "1018", GK_POLAR);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(nResult, QDialog::Rejected);
    EXPECT_EQ(graph, before);
}

// A line edit holds at most 32767 characters unless told otherwise. The checker takes expressions of
// up to 65536 bytes, so a longer expression from a file, or one pasted in, must come back whole, not
// cut silently to a shorter one that may still be well formed.
TEST(GraphDlg, ALongExpressionComesBackWhole) {
    const std::string strLong = "x+0." + std::string(40000, '0') + "1";
    CScriptedPrompter prompter;
    CGraph graph;
    graph.m_strExpr = strLong;
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [&strLong](QDialog& dlg) {
        EXPECT_EQ(TextOf(dlg, "1000").size(), static_cast<qsizetype>(strLong.size()));
        ChooseItem(dlg, "1018", GK_POLAR);
        auto* pBox = Control<QLineEdit>(dlg, "1000");
        pBox->selectAll();
        pBox->insert(QString::fromStdString(strLong).replace(u'x', u'a'));  // what a paste does
        ChooseItem(dlg, "1018", GK_EXPLICIT);
        Click(dlg, "1");
    });
    ASSERT_EQ(nResult, QDialog::Accepted);
    EXPECT_EQ(editor.m_strExpr.size(), strLong.size());
    EXPECT_TRUE(editor.m_strExpr == strLong);
    EXPECT_EQ(editor.m_strExprR.size(), strLong.size());
    EXPECT_TRUE(prompter.m_aShown.empty()) << Utf8FromQString(LastMessage(prompter));
}

// A box the dialog fills shows the beginning of its text, as a user reads it: a start of 1e300
// must not look like the last digits "...160.000000".
TEST(GraphDlg, AFilledBoxShowsTheBeginningOfItsText) {
    CScriptedPrompter prompter;
    CGraph graph = Drawable();
    graph.m_dStart = 1e300;
    graph.m_strExprR = "1+" + std::string(500, '1');
    CGraphDlg editor(prompter, graph);
    RunEditor(prompter, editor, [](QDialog& dlg) {
        auto* pStart = Control<QLineEdit>(dlg, "1004");
        EXPECT_TRUE(pStart->text().startsWith(Q("1000000")));
        EXPECT_EQ(pStart->cursorPosition(), 0);
        ChooseItem(dlg, "1018", GK_POLAR);
        EXPECT_EQ(Control<QLineEdit>(dlg, "1000")->cursorPosition(), 0);
        Click(dlg, "2");
    });
}

// Under a Russian locale, Qt's and the C library's, numbers are written and read with a decimal
// comma; the editor's numbers and the list's line keep their point and read back. The suite's
// CMake script points LOCPATH at the ru_RU.UTF-8 locale that the engine suite builds.
TEST(GraphDlg, NumbersKeepTheirPointUnderARussianLocale) {
    const CLocaleGuard guard;
    ASSERT_TRUE(UseRussianLocale());
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    const int nResult = RunEditor(prompter, editor, [](QDialog& dlg) {
        EXPECT_EQ(TextOf(dlg, "1004"), Q("-3.000000"));
        EXPECT_EQ(TextOf(dlg, "1050"), Q("0.100000"));
        TypeInto(dlg, "1045", Q("2.5"));
        TypeInto(dlg, "1049", Q("sqrt(2)/2"));
        Click(dlg, "1");
    });
    QLocale::setDefault(before);
    ASSERT_EQ(nResult, QDialog::Accepted);
    EXPECT_DOUBLE_EQ(editor.m_dStart, -3.0);
    EXPECT_DOUBLE_EQ(editor.m_dEnd, 2.5);
    EXPECT_DOUBLE_EQ(editor.m_dBreak, std::sqrt(2.0) / 2);
    EXPECT_DOUBLE_EQ(editor.m_dStep, 0.1);
    EXPECT_EQ(CFunctionsDlg::LineText(editor.Graph()), Q("x; -3.000<=x<=2.500"));
}

// The buttons keep the template's widths: the colour button 48 dialog units, OK and Cancel 50.
TEST(GraphDlg, ButtonsHaveTheTemplatesWidths) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    RunEditor(prompter, editor, [](QDialog& dlg) {
        for (const auto& [pszId, nUnits] : {std::pair{"1052", 48}, std::pair{"1", 50}, std::pair{"2", 50}}) {
            SCOPED_TRACE(pszId);
            auto* pButton = Control<QWidget>(dlg, pszId);
            EXPECT_EQ(pButton->minimumWidth(), DialogUnitsToPixels(pButton, nUnits, 14).width());
        }
        Click(dlg, "2");
    });
}

// A refused box stops the exchange, but what the user typed into the boxes after it stays in them:
// a kind change or a spin with a bad thickness reports the thickness and puts back only that box.
TEST(GraphDlg, ARefusedThicknessKeepsTheOtherTypedBoxes) {
    CScriptedPrompter prompter;
    CGraph graph = Drawable();
    graph.m_strVarT = "x";  // the same letter in both kinds: the kind change alone reads the boxes
    graph.m_strExprX = "x";
    graph.m_strExprY = "x";
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [&prompter](QDialog& dlg) {
        TypeInto(dlg, "1004", Q("5"));
        TypeInto(dlg, "1050", Q("0.5"));
        TypeInto(dlg, "1051", Q("abc"));
        ChooseItem(dlg, "1018", GK_PARAMETRIC);
        ASSERT_EQ(prompter.m_aShown.size(), 1u);
        EXPECT_EQ(LastMessage(prompter), Q("Введите целое число."));
        EXPECT_EQ(TextOf(dlg, "1051"), Q("1"));
        EXPECT_EQ(TextOf(dlg, "1048"), Q("x(x)="));
        EXPECT_EQ(TextOf(dlg, "1004"), Q("5"));
        EXPECT_EQ(TextOf(dlg, "1050"), Q("0.5"));
        TypeInto(dlg, "1045", Q("7"));
        TypeInto(dlg, "1051", Q("x"));
        QTest::mouseClick(Control<QAbstractButton>(dlg, "1056.up"), Qt::LeftButton);
        EXPECT_EQ(prompter.m_aShown.size(), 2u);
        EXPECT_EQ(TextOf(dlg, "1051"), Q("2"));
        EXPECT_EQ(TextOf(dlg, "1045"), Q("7"));
        Click(dlg, "1");
    });
    ASSERT_EQ(nResult, QDialog::Accepted);
    EXPECT_DOUBLE_EQ(editor.m_dStart, 5.0);
    EXPECT_DOUBLE_EQ(editor.m_dEnd, 7.0);
    EXPECT_DOUBLE_EQ(editor.m_dStep, 0.5);
    EXPECT_EQ(editor.m_nThickness, 2);
}

// --- the number boxes: what they show and what OK gives back ---

struct ShownNumbersCase {
    const char* name;
    double aValues[4];         // start, end, break threshold, step
    const char* apszShown[4];  // the boxes 1004, 1045, 1049, 1050
};

void PrintTo(const ShownNumbersCase& c, std::ostream* pOut) {
    *pOut << c.name;
}

class GraphDlgShownNumbersTest : public ::testing::TestWithParam<ShownNumbersCase> {};

// Six decimals where they give the same double back, else the exact text; OK without a touch gives
// back the graph's own numbers, bit for bit.
TEST_P(GraphDlgShownNumbersTest, OkUntouchedGivesBackTheStoredNumbers) {
    const ShownNumbersCase& c = GetParam();
    CScriptedPrompter prompter;
    CGraph graph = Drawable();
    graph.m_dStart = c.aValues[0];
    graph.m_dEnd = c.aValues[1];
    graph.m_dBreak = c.aValues[2];
    graph.m_dStep = c.aValues[3];
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [&c](QDialog& dlg) {
        const char* const apszBoxes[] = {"1004", "1045", "1049", "1050"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(TextOf(dlg, apszBoxes[i]), Q(c.apszShown[i])) << apszBoxes[i];
        }
        Click(dlg, "1");
    });
    ASSERT_EQ(nResult, QDialog::Accepted) << Utf8FromQString(LastMessage(prompter));
    const double aBack[] = {editor.m_dStart, editor.m_dEnd, editor.m_dBreak, editor.m_dStep};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(c.apszShown[i]);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(aBack[i]), std::bit_cast<std::uint64_t>(c.aValues[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GraphDlgShownNumbersTest,
    ::testing::Values(
        ShownNumbersCase{"ThirdTwoPiTinyStep",
                         {1.0 / 3, 2 * std::numbers::pi, 0.1 + 0.2, 2.5e-7},
                         {"0.3333333333333333", "6.283185307179586", "0.30000000000000004", "0.00000025"}},
        ShownNumbersCase{
            "DefaultGraph", {-3.0, 3.0, 10.0, 0.1}, {"-3.000000", "3.000000", "10.000000", "0.100000"}},
        ShownNumbersCase{"NegativesAndLarge",
                         {-0.0, -1.0 / 3, 1e20, 1e-7},
                         {"-0.000000", "-0.3333333333333333", "100000000000000000000.000000", "0.0000001"}}),
    CCaseName{});

// A box the user changed is read from its new text, even where that is the old value's six decimals.
TEST(GraphDlg, AChangedNumberBoxReadsItsNewText) {
    CScriptedPrompter prompter;
    CGraph graph = Drawable();
    graph.m_dStart = 1.0 / 3;
    graph.m_dEnd = 2 * std::numbers::pi;
    graph.m_dStep = 2.5e-7;
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [](QDialog& dlg) {
        TypeInto(dlg, "1004", Q("0.333333"));
        TypeInto(dlg, "1045", Q("2*3.14159"));
        TypeInto(dlg, "1050", Q("0.0000003"));
        Click(dlg, "1");
    });
    ASSERT_EQ(nResult, QDialog::Accepted) << Utf8FromQString(LastMessage(prompter));
    EXPECT_EQ(editor.m_dStart, 0.333333);
    EXPECT_EQ(editor.m_dEnd, 2 * 3.14159);
    EXPECT_EQ(editor.m_dStep, 0.0000003);
    EXPECT_EQ(editor.m_dBreak, 10.0);
}

// The step above the threshold: the editor's own message in the form of the step's, the focus on
// the step, the dialog open with what was typed; a smaller step then closes it.
TEST(GraphDlg, AStepAboveTheThresholdIsRefused) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    const int nResult = RunEditor(prompter, editor, [&prompter](QDialog& dlg) {
        TypeInto(dlg, "1050", Q("20"));
        Click(dlg, "1");
        ASSERT_EQ(prompter.m_aShown.size(), 1u);
        const CScriptedPrompter::CShownMessage& shown = prompter.m_aShown.back();
        EXPECT_EQ(shown.m_strText, Q(THRESHOLD_MESSAGE));
        EXPECT_EQ(shown.m_strCaption, Q("Kurvex"));
        EXPECT_EQ(shown.m_nIcon, CPrompter::EIcon::NONE);
        EXPECT_EQ(shown.m_nButtons, CPrompter::EButtons::OK);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(FocusId(dlg), Q("1050"));
        EXPECT_EQ(TextOf(dlg, "1050"), Q("20"));
        EXPECT_EQ(TextOf(dlg, "1049"), Q("10.000000"));
        TypeInto(dlg, "1049", Q("50"));
        Click(dlg, "1");
    });
    ASSERT_EQ(nResult, QDialog::Accepted);
    EXPECT_EQ(prompter.m_aShown.size(), 1u);
    EXPECT_EQ(editor.m_dStep, 20.0);
    EXPECT_EQ(editor.m_dBreak, 50.0);
}

namespace {

// The controls say what they are; the template's numbers stay beside them.
TEST(GraphDlgNames, ControlsAreNamedForWhatTheyAre) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    const struct {
        const char* pszName;
        const char* pszId;
    } names[] = {{"expressionEdit", "1000"}, {"kindCombo", "1018"}, {"variableEdit", "1054"},
                 {"startEdit", "1004"},      {"endEdit", "1045"},   {"stepEdit", "1050"},
                 {"breakEdit", "1049"},      {"thicknessEdit", "1051"}, {"colorButton", "1052"},
                 {"okButton", "1"},          {"cancelButton", "2"}};
    for (const auto& row : names) {
        SCOPED_TRACE(row.pszName);
        const QWidget* pControl = editor.findChild<QWidget*>(QString::fromLatin1(row.pszName));
        ASSERT_NE(pControl, nullptr);
        EXPECT_EQ(ControlIdOf(*pControl), QString::fromLatin1(row.pszId));
    }
    EXPECT_EQ(editor.objectName(), Q("graphDialog"));
}

}  // namespace
