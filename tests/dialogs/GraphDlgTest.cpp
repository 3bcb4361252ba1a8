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

// Drives the graph editor through its controls and compares the texts, focus and messages it
// shows, and the members it leaves behind, with expected values. A test usually builds a CGraph,
// hands it to a CGraphDlg and passes RunEditor a lambda that works on the open dialog and ends it
// with OK, Cancel or Escape. Checks on boxes and focus belong inside the lambda, while checks on
// the result and the editor's members follow once RunEditor has returned. Messages are collected
// in the prompter's m_aShown, and colour answers are queued on the prompter beforehand. The
// refusals of OK and the number formats are driven by tables.
const int BOXES[] = {IDC_EXPRESSION, IDC_SECOND_EXPRESSION, IDC_START,   IDC_END, IDC_BREAK,
                     IDC_STEP,       IDC_THICKNESS,         IDC_VARIABLE};

// Runs the editor on graph with the script; the result of the dialog.
int RunEditor(CScriptedPrompter& prompter, CGraphDlg& editor, std::function<void(QDialog&)> script) {
    // The script has to be queued first: ExecDialog returns the dialog's result, so by the time it
    // comes back there is no open dialog left to act on.
    prompter.AnswerDialog(std::move(script));
    return prompter.ExecDialog(editor);
}

// A default graph with an expression in every slot, so that OK can close the editor.
CGraph Drawable() {
    // OK checks the expression of the chosen kind, so filling the explicit, parametric and polar
    // slots lets a test switch kinds freely. The texts use the default letters x and t, and the
    // polar "1" needs no letter.
    CGraph graph;
    graph.m_strExpr = "x";
    graph.m_strExprX = "t";
    graph.m_strExprY = "t";
    graph.m_strExprR = "1";
    return graph;
}

}  // namespace

// The empty CGraph has no expression, so this test pins the defaults of the other members as the
// boxes show them, and leaves with Cancel because OK would refuse the empty expression.
TEST(GraphDlg, DefaultGraphOpensAsExplicit) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    const int nResult = RunEditor(prompter, editor, [](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Q("Добавление графика"));
        EXPECT_EQ(Control<QComboBox>(dlg, IDC_KIND)->currentText(), Q("Явно"));
        EXPECT_EQ(Control<QComboBox>(dlg, IDC_KIND)->count(), 3);
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION_LABEL), Q("f(x)="));
        EXPECT_EQ(TextOf(dlg, IDC_SECOND_EXPRESSION_LABEL), QString());
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION), QString());
        EXPECT_EQ(TextOf(dlg, IDC_VARIABLE), Q("x"));
        EXPECT_EQ(TextOf(dlg, IDC_START), Q("-3.000000"));
        EXPECT_EQ(TextOf(dlg, IDC_END), Q("3.000000"));
        EXPECT_EQ(TextOf(dlg, IDC_BREAK), Q("10.000000"));
        EXPECT_EQ(TextOf(dlg, IDC_STEP), Q("0.100000"));
        EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("1"));
        // An explicit graph has one expression, so the second box is hidden and its label is
        // empty. The parametric kind brings both back.
        EXPECT_FALSE(Control<QLineEdit>(dlg, IDC_SECOND_EXPRESSION)->isVisible());
        EXPECT_EQ(Control<CColorSwatch>(dlg, IDC_COLOR_SWATCH)->GetColor(), 0u);
        EXPECT_EQ(FocusId(dlg), IDC_KIND);
        // The loop includes the hidden second expression box, since its accessible name must
        // already be there when a kind change shows it. The id is printed on failure to tell which
        // box lacks a name.
        for (const int nId : BOXES) {
            EXPECT_FALSE(Control<QWidget>(dlg, nId)->accessibleName().isEmpty()) << nId;
        }
        // The script has to close the dialog itself. Cancel also gives the Rejected result that is
        // checked below.
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(nResult, QDialog::Rejected);
    EXPECT_TRUE(prompter.m_aShown.empty());
}

// The ids of the tab stops in the order Tab visits them, from the first.
std::vector<int> TabOrder(const QWidget& dlg, int nFirst) {
    // Walks Qt's focus chain, which is a ring, until it comes back to the first widget. The loop
    // tests its condition last because it starts on the very widget that ends it.
    std::vector<int> aIds;
    QWidget* pFirst = Control<QWidget>(dlg, nFirst);
    QWidget* pWidget = pFirst;
    do {
        // The chain also holds widgets that Tab does not stop at. A widget counts when it accepts
        // Tab focus, is not hidden within the dialog and has a control id; the others are stepped
        // over.
        if ((pWidget->focusPolicy() & Qt::TabFocus) != 0 && pWidget->isVisibleTo(&dlg) &&
            ControlIdOf(*pWidget) != 0) {
            aIds.push_back(ControlIdOf(*pWidget));
        }
        // The limit on collected ids ends the walk at 40 stops, should the chain not lead back to
        // the first widget.
        pWidget = pWidget->nextInFocusChain();
    } while (pWidget != pFirst && aIds.size() < 40);
    return aIds;
}

TEST(GraphDlg, TabOrderIsTheTemplates) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    RunEditor(prompter, editor, [](QDialog& dlg) {
        // The parametric kind shows the second expression box, which the visibility test in
        // TabOrder would otherwise drop from the list.
        ChooseItem(dlg, IDC_KIND, GK_PARAMETRIC);
        // The letter box comes last, after Cancel, although it belongs to the expressions in use.
        // A control added to the dialog with an id and Tab focus has to be entered here at its
        // place.
        const std::vector<int> aExpected = {IDC_KIND,  IDC_EXPRESSION, IDC_SECOND_EXPRESSION,
                                            IDC_START, IDC_END,        IDC_BREAK,
                                            IDC_STEP,  IDC_THICKNESS,  IDC_COLOR,
                                            IDOK,      IDCANCEL,       IDC_VARIABLE};
        EXPECT_EQ(TabOrder(dlg, IDC_KIND), aExpected);
        Click(dlg, IDCANCEL);
    });
}

TEST(GraphDlg, ControlsHaveTheTableColours) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    RunEditor(prompter, editor, [](QDialog& dlg) {
        // The colours go by group: expressions share one yellow, the four number boxes one green,
        // thickness and letter one orange, and the kind list has its own pale blue.
        const struct {
            int nId;
            QColor back;
        } aCases[] = {{IDC_EXPRESSION, QColor(255, 255, 150)}, {IDC_SECOND_EXPRESSION, QColor(255, 255, 150)},
                      {IDC_START, QColor(200, 255, 112)},      {IDC_END, QColor(200, 255, 112)},
                      {IDC_BREAK, QColor(200, 255, 112)},      {IDC_STEP, QColor(200, 255, 112)},
                      {IDC_THICKNESS, QColor(255, 200, 112)},  {IDC_VARIABLE, QColor(255, 200, 112)},
                      {IDC_KIND, QColor(200, 255, 255)}};
        for (const auto& c : aCases) {
            SCOPED_TRACE(c.nId);
            const QPalette palette = Control<QWidget>(dlg, c.nId)->palette();
            EXPECT_EQ(palette.color(QPalette::Base), c.back);
            // The text colour is checked along with the background, because a light background
            // under a desktop theme with light text would be unreadable.
            EXPECT_EQ(palette.color(QPalette::Text), QColor(Qt::black));
        }
        // The drop-down list of a combo box is a separate widget with a palette of its own, so the
        // colour of the closed box does not prove the colour of the open list.
        EXPECT_EQ(Control<QComboBox>(dlg, IDC_KIND)->view()->palette().color(QPalette::Base),
                  QColor(200, 255, 255));
        EXPECT_EQ(dlg.palette().color(QPalette::Window), QColor(192, 192, 192));
        EXPECT_EQ(Control<QWidget>(dlg, IDC_EXPRESSION_LABEL)->palette().color(QPalette::WindowText),
                  QColor(Qt::black));
        Click(dlg, IDCANCEL);
    });
}

// One expression box serves three kinds, so a kind change must store its text in the slot of the
// old kind before it loads the slot of the new one. The test visits explicit, parametric, polar,
// explicit and parametric again to see each text survive.
TEST(GraphDlg, SwitchingTheKindLosesNothing) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    const int nResult = RunEditor(prompter, editor, [](QDialog& dlg) {
        TypeInto(dlg, IDC_EXPRESSION, Q("sin(x)"));
        ChooseItem(dlg, IDC_KIND, GK_PARAMETRIC);
        EXPECT_TRUE(Control<QLineEdit>(dlg, IDC_SECOND_EXPRESSION)->isVisible());
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION_LABEL), Q("x(t)="));
        EXPECT_EQ(TextOf(dlg, IDC_SECOND_EXPRESSION_LABEL), Q("y(t)="));
        EXPECT_EQ(TextOf(dlg, IDC_VARIABLE), Q("t"));
        // The box is empty here because the parametric slot of a default graph is empty. If
        // "sin(x)" still stood in it, the kinds would be sharing one slot.
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION), QString());
        TypeInto(dlg, IDC_EXPRESSION, Q("cos(t)"));
        TypeInto(dlg, IDC_SECOND_EXPRESSION, Q("sin(t)"));
        ChooseItem(dlg, IDC_KIND, GK_POLAR);
        EXPECT_FALSE(Control<QLineEdit>(dlg, IDC_SECOND_EXPRESSION)->isVisible());
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION_LABEL), Q("r(a)="));
        EXPECT_EQ(TextOf(dlg, IDC_SECOND_EXPRESSION_LABEL), QString());
        TypeInto(dlg, IDC_EXPRESSION, Q("1+a"));
        ChooseItem(dlg, IDC_KIND, GK_EXPLICIT);
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION), Q("sin(x)"));
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION_LABEL), Q("f(x)="));
        ChooseItem(dlg, IDC_KIND, GK_PARAMETRIC);
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION), Q("cos(t)"));
        EXPECT_EQ(TextOf(dlg, IDC_SECOND_EXPRESSION), Q("sin(t)"));
        // OK is pressed on the parametric kind, whose two expressions use its letter t and are
        // complete, so it closes without a message.
        Click(dlg, IDOK);
    });
    ASSERT_EQ(nResult, QDialog::Accepted);
    EXPECT_EQ(editor.m_nKind, GK_PARAMETRIC);
    // The members of the kinds not chosen come back filled too: "sin(x)" and "1+a" were stored by
    // the kind changes, not by OK.
    EXPECT_EQ(editor.m_strExpr, "sin(x)");
    EXPECT_EQ(editor.m_strExprX, "cos(t)");
    EXPECT_EQ(editor.m_strExprY, "sin(t)");
    EXPECT_EQ(editor.m_strExprR, "1+a");
    // The letter is kept per kind. This one belongs to the parametric kind, while m_strVar holds
    // the explicit one.
    EXPECT_EQ(editor.m_strVarT, "t");
    EXPECT_TRUE(prompter.m_aShown.empty());
}

TEST(GraphDlg, LabelsFollowTheLetterAndALetterIsLatin) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    RunEditor(prompter, editor, [&prompter](QDialog& dlg) {
        ChooseItem(dlg, IDC_KIND, GK_PARAMETRIC);
        // The labels are rebuilt while the letter is typed, with no kind change or OK in between:
        // "x(t)=" becomes "x(s)=".
        TypeInto(dlg, IDC_VARIABLE, Q("s"));
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION_LABEL), Q("x(s)="));
        EXPECT_EQ(TextOf(dlg, IDC_SECOND_EXPRESSION_LABEL), Q("y(s)="));
        EXPECT_TRUE(prompter.m_aShown.empty());
        // A character outside the code page is no Latin letter either: the same message, not the
        // exchange's word about the code page.
        for (const char* pszBad : {"1", "ж", "√", "中"}) {
            SCOPED_TRACE(pszBad);
            // The count is taken anew in each pass, so that the check below proves exactly one new
            // message per bad character, not merely that some message has been shown.
            const std::size_t nShown = prompter.m_aShown.size();
            // The box holds a single character, so the old letter has to be selected for the new
            // one to replace it; otherwise the typed character would not fit.
            Control<QLineEdit>(dlg, IDC_VARIABLE)->selectAll();
            TypeChars(Control<QLineEdit>(dlg, IDC_VARIABLE), Q(pszBad));
            ASSERT_EQ(prompter.m_aShown.size(), nShown + 1);
            EXPECT_EQ(prompter.m_aShown.back().m_strCaption, Q("Ошибка"));
            EXPECT_EQ(prompter.m_aShown.back().m_strText, Q("Переменная должна быть латинской буквой."));
            EXPECT_EQ(prompter.m_aShown.back().m_nIcon, CPrompter::EIcon::EXCLAMATION);
            // A refused character leaves no trace: the last good letter "s" is back in the box,
            // the labels still show it, and the focus stays where the user has to type again.
            EXPECT_EQ(TextOf(dlg, IDC_VARIABLE), Q("s"));
            EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION_LABEL), Q("x(s)="));
            EXPECT_EQ(FocusId(dlg), IDC_VARIABLE);
        }
        // An empty letter is no error: the labels lose it.
        TypeInto(dlg, IDC_VARIABLE, QString());
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION_LABEL), Q("x()="));
        // The expressions must follow the new letter before OK, since a letter other than the
        // chosen one is refused in an expression. The "t" that Drawable put in both slots would no
        // longer pass.
        TypeInto(dlg, IDC_VARIABLE, Q("u"));
        TypeInto(dlg, IDC_EXPRESSION, Q("cos(u)"));
        TypeInto(dlg, IDC_SECOND_EXPRESSION, Q("2u"));
        const std::size_t nShown = prompter.m_aShown.size();
        Click(dlg, IDOK);
        EXPECT_EQ(prompter.m_aShown.size(), nShown) << LastMessage(prompter).toStdString();
    });
    // Only the parametric letter has changed to "u"; the explicit letter is still "x".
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
        TypeInto(dlg, IDC_THICKNESS, Q("abc"));
        ChooseItem(dlg, IDC_KIND, GK_POLAR);
        // Exactly one message: restoring the box and changing the labels must not start a second
        // exchange that complains about "abc" again.
        ASSERT_EQ(prompter.m_aShown.size(), 1u);
        EXPECT_EQ(LastMessage(prompter), Q("Введите целое число."));
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION_LABEL), Q("r(a)="));
        EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("1"));
        Click(dlg, IDCANCEL);
    });
}

// The exchange stops at the refused box: the members before it are read, those after it keep
// their old values.
TEST(GraphDlg, TheExchangeStopsAtTheRefusedBox) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    // The exchange reads the expression, then the thickness, then the start. With "1.5" in the
    // thickness it has taken "x+1" but has not yet come to the "5" in the start box.
    RunEditor(prompter, editor, [](QDialog& dlg) {
        TypeInto(dlg, IDC_EXPRESSION, Q("x+1"));
        TypeInto(dlg, IDC_THICKNESS, Q("1.5"));
        TypeInto(dlg, IDC_START, Q("5"));
        Click(dlg, IDOK);
        EXPECT_EQ(FocusId(dlg), IDC_THICKNESS);
        // The refused text is selected, so that the next key the user types replaces it.
        EXPECT_TRUE(Control<QLineEdit>(dlg, IDC_THICKNESS)->hasSelectedText());
        Click(dlg, IDCANCEL);
    });
    // m_strFirst mirrors the first expression box whatever the kind, so it shows that the box was
    // read even though OK was refused.
    EXPECT_EQ(editor.m_strFirst, "x+1");
    // The start keeps the text it was opened with, not the typed "5", because its box lies after
    // the refused one.
    EXPECT_EQ(editor.m_strStart, "-3.000000");
    EXPECT_EQ(editor.m_nThickness, 1);
    ASSERT_EQ(prompter.m_aShown.size(), 1u);
    EXPECT_EQ(LastMessage(prompter), Q("Введите целое число."));
}

TEST(GraphDlg, TheLetterBoxHoldsOneCharacter) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    RunEditor(prompter, editor, [](QDialog& dlg) {
        // End drops a selection and puts the cursor behind the "x". Without it the "y" could
        // replace a selected "x", and the length limit would not be tested.
        QTest::keyClick(Control<QLineEdit>(dlg, IDC_VARIABLE), Qt::Key_End);
        QTest::keyClicks(Control<QLineEdit>(dlg, IDC_VARIABLE), Q("y"));
        EXPECT_EQ(TextOf(dlg, IDC_VARIABLE), Q("x"));
        Click(dlg, IDCANCEL);
    });
}

// Typing cannot produce two letters, so the length is checked again on OK for a letter that came
// in with the graph. One typed letter is then enough to let the dialog close.
TEST(GraphDlg, ALongerStoredLetterIsRefusedOnOk) {
    CScriptedPrompter prompter;
    CGraph graph;
    graph.m_strVar = "xy";  // only a file can hold this
    graph.m_strExpr = "x";
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [&prompter](QDialog& dlg) {
        Click(dlg, IDOK);
        EXPECT_EQ(LastMessage(prompter), Q("Введите не более 1 символа."));
        // This message carries the program's name as its caption, unlike the one for a letter that
        // is not Latin, which is headed "Ошибка".
        EXPECT_EQ(prompter.m_aShown.back().m_strCaption, Q("Kurvex"));
        EXPECT_EQ(FocusId(dlg), IDC_VARIABLE);
        EXPECT_TRUE(dlg.isVisible());
        TypeInto(dlg, IDC_VARIABLE, Q("x"));
        Click(dlg, IDOK);
    });
    EXPECT_EQ(nResult, QDialog::Accepted);
    EXPECT_EQ(editor.m_strVar, "x");
}

// Starting from a thickness of 1, up gives 2, two steps down give 0, and one more stays at 0. At
// the other end a step up from 100 stays at 100, so the spin does not wrap round.
TEST(GraphDlg, SpinStepsWithinZeroToHundred) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    RunEditor(prompter, editor, [](QDialog& dlg) {
        auto* pUp = Control<QAbstractButton>(dlg, "thicknessUpButton");
        auto* pDown = Control<QAbstractButton>(dlg, "thicknessDownButton");
        QTest::mouseClick(pUp, Qt::LeftButton);
        EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("2"));
        QTest::mouseClick(pDown, Qt::LeftButton);
        QTest::mouseClick(pDown, Qt::LeftButton);
        EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("0"));
        QTest::mouseClick(pDown, Qt::LeftButton);
        EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("0"));
        TypeInto(dlg, IDC_THICKNESS, Q("100"));
        QTest::mouseClick(pUp, Qt::LeftButton);
        EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("100"));
        // The arrow keys in the box step like the buttons, so the range is tried through them too:
        // 100 down to 99 and back.
        QTest::keyClick(Control<QLineEdit>(dlg, IDC_THICKNESS), Qt::Key_Down);
        EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("99"));
        QTest::keyClick(Control<QLineEdit>(dlg, IDC_THICKNESS), Qt::Key_Up);
        EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("100"));
        Click(dlg, IDOK);
    });
    EXPECT_EQ(editor.m_nThickness, 100);
}

TEST(GraphDlg, ColourChooserOkRepaintsTheSwatchCancelKeepsIt) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    // The answers are used in the order they are queued: the first click on the colour button gets
    // red, the second an empty optional, which stands for Cancel.
    prompter.AnswerColor(QColor(255, 0, 0));
    prompter.AnswerColor(std::nullopt);
    RunEditor(prompter, editor, [](QDialog& dlg) {
        auto* pSwatch = Control<CColorSwatch>(dlg, IDC_COLOR_SWATCH);
        Click(dlg, IDC_COLOR);
        EXPECT_EQ(pSwatch->GetColor(), MakeRgb(255, 0, 0));
        // GetColor tells what the swatch stores, the grabbed picture what it paints. The centre
        // pixel must be the chosen red and the middle of the top row the black outline.
        const QImage image = pSwatch->grab().toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(image.width() / 2, 0), QColor(0, 0, 0));  // the outline
        Click(dlg, IDC_COLOR);
        // After the cancelled choice the swatch still has the red of the first one, not the black
        // it opened with.
        EXPECT_EQ(pSwatch->GetColor(), MakeRgb(255, 0, 0));
        Click(dlg, IDOK);
    });
    EXPECT_EQ(editor.m_crColor, MakeRgb(255, 0, 0));
    // Proves that both clicks did open the chooser. Without this check, a second click that did
    // nothing would look the same as a cancelled choice.
    EXPECT_TRUE(prompter.IsScriptUsedUp());
}

// --- OK: what is checked, in which order, with which message and where the focus goes ---

struct OkCase {
    const char* name;
    std::vector<std::pair<int, const char*>> aTyped;          // box, text (UTF-8)
    const char* pszMessage;                                   // nullptr: no message
    int nFocus;                                               // 0: the dialog closes with OK
    // The default lets rows for explicit graphs leave the kind out; it stands last for that
    // reason.
    int nKind = GK_EXPLICIT;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const OkCase& c, std::ostream* pOut) {
    *pOut << c.name;
}

class GraphDlgOkTest : public ::testing::TestWithParam<OkCase> {};

// Runs one row: fills the boxes in the row's order, presses OK once and compares focus, kept
// texts, result and message.
TEST_P(GraphDlgOkTest, ChecksInOrder) {
    const OkCase& c = GetParam();
    CScriptedPrompter prompter;
    // The polar expression is left empty, so a row for the polar kind has to type one itself, as
    // StepAboveThresholdPolarAccepted does with "1".
    CGraph graph;
    graph.m_nKind = c.nKind;
    graph.m_strExpr = "x";
    graph.m_strExprX = "t";
    graph.m_strExprY = "t";
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [&](QDialog& dlg) {
        for (const auto& [nId, pszText] : c.aTyped) {
            TypeInto(dlg, nId, Q(pszText));
        }
        Click(dlg, IDOK);
        // A refused OK leaves the dialog open, so the script inspects it and then has to close it
        // with Cancel. An accepted OK has closed it already.
        if (c.nFocus != 0) {
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(FocusId(dlg), c.nFocus);
            for (const auto& [nId, pszText] : c.aTyped) {
                EXPECT_EQ(TextOf(dlg, nId), Q(pszText)) << "the box keeps what was typed";
            }
            Click(dlg, IDCANCEL);
        }
    });
    // Because the script cancels a refused dialog, Rejected here means that OK did not close it.
    EXPECT_EQ(nResult, c.nFocus == 0 ? QDialog::Accepted : QDialog::Rejected);
    if (c.pszMessage == nullptr) {
        // Silent rows must leave the list of messages empty; the others must show exactly one, so
        // that a single OK does not report two faults in turn.
        EXPECT_TRUE(prompter.m_aShown.empty()) << Utf8FromQString(LastMessage(prompter));
    } else {
        ASSERT_EQ(prompter.m_aShown.size(), 1u);
        EXPECT_EQ(Utf8FromQString(LastMessage(prompter)), c.pszMessage);
    }
}

// Kept as a constant because several rows expect the same text, as with the threshold message
// below.
const char* const STEP_MESSAGE = "Ошибка. Шаг должен быть положительным.";
// An explicit graph joins no two samples when the step exceeds the break threshold.
const char* const THRESHOLD_MESSAGE = "Ошибка. Шаг больше, чем «Точки разрыва».";

INSTANTIATE_TEST_SUITE_P(
    Table, GraphDlgOkTest,
    ::testing::Values(
        OkCase{"EmptyExpression", {{IDC_EXPRESSION, ""}}, "Ошибка.\nВыражение не задано.", IDC_EXPRESSION},
        OkCase{"ExpressionBeforeNumbers",
               {{IDC_EXPRESSION, "x+"}, {IDC_START, "1e-3"}},
               "Ошибка вы выражении.\n\"+\" - бинарный оператор.",
               IDC_EXPRESSION},
        OkCase{"WrongLetterInExpression",
               {{IDC_EXPRESSION, "y"}},
               "Ошибка вы выражении.\n\"y\"",
               IDC_EXPRESSION},
        OkCase{"EmptySecondExpression",
               {{IDC_SECOND_EXPRESSION, ""}},
               "Ошибка.\nВыражение не задано.",
               IDC_SECOND_EXPRESSION,
               GK_PARAMETRIC},
        OkCase{"ExponentRefused", {{IDC_START, "1e-3"}}, "Ошибка вы выражении.\n\"1e\"", IDC_START},
        OkCase{"CommaRefused", {{IDC_END, "3,5"}}, "Ошибка вы выражении.\n\"3,5\"", IDC_END},
        OkCase{"DivisionByZeroSilent", {{IDC_BREAK, "1/0"}}, nullptr, IDC_BREAK},
        OkCase{"RootOfNegativeSilent", {{IDC_START, "sqrt(0-1)"}}, nullptr, IDC_START},
        OkCase{"InfiniteSilent", {{IDC_END, "10^400"}}, nullptr, IDC_END},
        OkCase{"StepZero", {{IDC_STEP, "0"}}, STEP_MESSAGE, IDC_STEP},
        OkCase{"StepNegative", {{IDC_STEP, "-0.1"}}, STEP_MESSAGE, IDC_STEP},
        OkCase{"ThicknessNotInteger", {{IDC_THICKNESS, "abc"}}, "Введите целое число.", IDC_THICKNESS},
        OkCase{"ThicknessAbove", {{IDC_THICKNESS, "101"}}, "Введите целое число от 0 до 100.", IDC_THICKNESS},
        OkCase{"ThicknessBelow", {{IDC_THICKNESS, "-1"}}, "Введите целое число от 0 до 100.", IDC_THICKNESS},
        OkCase{"ThicknessBeforeExpression",
               {{IDC_THICKNESS, "x"}, {IDC_EXPRESSION, ""}},
               "Введите целое число.",
               IDC_THICKNESS},
        OkCase{"StepAboveThreshold", {{IDC_STEP, "10.5"}}, THRESHOLD_MESSAGE, IDC_STEP},
        OkCase{"ThresholdBelowStep", {{IDC_BREAK, "0.05"}}, THRESHOLD_MESSAGE, IDC_STEP},
        OkCase{"NegativeThreshold", {{IDC_BREAK, "-1"}}, THRESHOLD_MESSAGE, IDC_STEP},
        OkCase{"StepNegativeBeforeThreshold", {{IDC_BREAK, "-1"}, {IDC_STEP, "-2"}}, STEP_MESSAGE, IDC_STEP},
        OkCase{"StepEqualToThresholdAccepted", {{IDC_BREAK, "0.5"}, {IDC_STEP, "0.5"}}, nullptr, 0},
        OkCase{"StepAboveThresholdParametricAccepted", {{IDC_STEP, "20"}}, nullptr, 0, GK_PARAMETRIC},
        OkCase{"StepAboveThresholdPolarAccepted",
               {{IDC_EXPRESSION, "1"}, {IDC_STEP, "20"}},
               nullptr,
               0,
               GK_POLAR},
        OkCase{"TinyStepAccepted", {{IDC_STEP, "0.000001"}}, nullptr, 0},
        OkCase{"ImplicitProductAccepted", {{IDC_EXPRESSION, "2x"}}, nullptr, 0},
        OkCase{"UpperCaseLetterAccepted", {{IDC_VARIABLE, "X"}, {IDC_EXPRESSION, "X^2"}}, nullptr, 0}),
    [](const ::testing::TestParamInfo<OkCase>& row) { return std::string(row.param.name); });

// The root sign cannot be stored in the code page of the expression, so OK must refuse the text
// rather than replace the character. The message is checked only for naming it, not for its full
// wording.
TEST(GraphDlg, CharacterOutsideTheCodePageIsNamed) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    RunEditor(prompter, editor, [&prompter](QDialog& dlg) {
        TypeInto(dlg, IDC_EXPRESSION, Q("x+√"));
        Click(dlg, IDOK);
        ASSERT_EQ(prompter.m_aShown.size(), 1u);
        EXPECT_TRUE(LastMessage(prompter).contains(Q("√")));
        EXPECT_EQ(FocusId(dlg), IDC_EXPRESSION);
        Click(dlg, IDCANCEL);
    });
}

// A text for the start box and the number it must be read as.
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
        // GetParam is a static member of the fixture's base, so the lambda can call it without
        // capturing anything.
        TypeInto(dlg, IDC_START, Q(GetParam().pszText));
        Click(dlg, IDOK);
    });
    ASSERT_EQ(nResult, QDialog::Accepted);
    // The comparison allows a few units in the last place, since the checker may compute a value
    // such as sqrt(2)/2 in another way than the table does.
    EXPECT_DOUBLE_EQ(editor.m_dStart, GetParam().dValue);
    EXPECT_EQ(editor.m_strStart, GetParam().pszText);  // as typed, not normalised
    // The other three boxes were not touched and must still give the defaults, so reading one
    // expression does not disturb its neighbours.
    EXPECT_DOUBLE_EQ(editor.m_dEnd, 3.0);
    EXPECT_DOUBLE_EQ(editor.m_dBreak, 10.0);
    EXPECT_DOUBLE_EQ(editor.m_dStep, 0.1);
}

// The box takes a constant expression, not just a number: "2*3" gives 6 and "zero" is a name for
// 0.
INSTANTIATE_TEST_SUITE_P(Table, GraphDlgNumberTest,
                         ::testing::Values(NumberCase{"SqrtTwoHalf", "sqrt(2)/2", std::sqrt(2.0) / 2},
                                           NumberCase{"Zero", "zero", 0.0},
                                           NumberCase{"Bracketed", "(0-3)", -3.0},
                                           NumberCase{"Minus", "-3", -3.0}, NumberCase{"Product", "2*3", 6.0},
                                           NumberCase{"Point", "2.5", 2.5}),
                         [](const ::testing::TestParamInfo<NumberCase>& row) {
                             return std::string(row.param.name);
                         });

// The upper-case letter is used in both boxes and comes back in upper case, and "2X" is not
// rewritten with a multiplication sign.
TEST(GraphDlg, ExpressionsComeBackAsTyped) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    RunEditor(prompter, editor, [](QDialog& dlg) {
        TypeInto(dlg, IDC_EXPRESSION, Q("2X"));
        TypeInto(dlg, IDC_VARIABLE, Q("X"));
        Click(dlg, IDOK);
    });
    EXPECT_EQ(editor.m_strExpr, "2X");
    EXPECT_EQ(editor.m_strVar, "X");
}

TEST(GraphDlg, CancelAfterEditsIsRejected) {
    CScriptedPrompter prompter;
    CGraph graph;
    graph.m_strExpr = "x^2";
    // The copy is compared with the graph after the dialog has gone, which shows that the editor
    // works on data of its own: neither the typed "x^3" nor the polar kind reaches the caller's
    // graph.
    const CGraph before = graph;
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [](QDialog& dlg) {
        TypeInto(dlg, IDC_EXPRESSION, Q("x^3"));
        ChooseItem(dlg, IDC_KIND, GK_POLAR);
        // Escape is sent to the dialog itself, not to a box, and has to end it like the Cancel
        // button.
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(nResult, QDialog::Rejected);
    EXPECT_EQ(graph, before);
}

// A line edit holds at most 32767 characters unless told otherwise. The checker takes expressions of
// up to 65536 bytes, so a longer expression from a file, or one pasted in, must come back whole, not
// cut silently to a shorter one that may still be well formed.
TEST(GraphDlg, ALongExpressionComesBackWhole) {
    // That is 4 + 40000 + 1 = 40005 characters, above the 32767 of a plain line edit and below the
    // checker's 65536. The closing "1" makes a cut at the end show up.
    const std::string strLong = "x+0." + std::string(40000, '0') + "1";
    CScriptedPrompter prompter;
    CGraph graph;
    graph.m_strExpr = strLong;
    CGraphDlg editor(prompter, graph);
    const int nResult = RunEditor(prompter, editor, [&strLong](QDialog& dlg) {
        // The text is plain ASCII, so its bytes and the characters in the box can be compared one
        // to one.
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION).size(), static_cast<qsizetype>(strLong.size()));
        ChooseItem(dlg, IDC_KIND, GK_POLAR);
        auto* pBox = Control<QLineEdit>(dlg, IDC_EXPRESSION);
        pBox->selectAll();
        // The letter is swapped because the polar kind uses a; the length stays the same, which
        // the size check at the end relies on.
        pBox->insert(QString::fromStdString(strLong).replace(u'x', u'a'));  // what a paste does
        // Going back to the explicit kind stores the long polar text and loads the long explicit
        // one, so both directions of the exchange are tried before OK.
        ChooseItem(dlg, IDC_KIND, GK_EXPLICIT);
        Click(dlg, IDOK);
    });
    ASSERT_EQ(nResult, QDialog::Accepted);
    EXPECT_EQ(editor.m_strExpr.size(), strLong.size());
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of 40005 characters.
    EXPECT_TRUE(editor.m_strExpr == strLong);
    EXPECT_EQ(editor.m_strExprR.size(), strLong.size());
    EXPECT_TRUE(prompter.m_aShown.empty()) << Utf8FromQString(LastMessage(prompter));
}

// A box the dialog fills shows the beginning of its text, as a user reads it: a start of 1e300
// must not look like the last digits "...160.000000".
TEST(GraphDlg, AFilledBoxShowsTheBeginningOfItsText) {
    CScriptedPrompter prompter;
    CGraph graph = Drawable();
    // With six decimals this number has 301 digits before the point, far more than the box can
    // show at once.
    graph.m_dStart = 1e300;
    graph.m_strExprR = "1+" + std::string(500, '1');
    CGraphDlg editor(prompter, graph);
    RunEditor(prompter, editor, [](QDialog& dlg) {
        auto* pStart = Control<QLineEdit>(dlg, IDC_START);
        EXPECT_TRUE(pStart->text().startsWith(Q("1000000")));
        // A line edit scrolls to its cursor, so position 0 is what brings the leading digits into
        // view.
        EXPECT_EQ(pStart->cursorPosition(), 0);
        // A kind change fills the expression box again, here with 502 characters, and must put the
        // cursor at the start as the first filling does.
        ChooseItem(dlg, IDC_KIND, GK_POLAR);
        EXPECT_EQ(Control<QLineEdit>(dlg, IDC_EXPRESSION)->cursorPosition(), 0);
        Click(dlg, IDCANCEL);
    });
}

// Under a Russian locale, Qt's and the C library's, numbers are written and read with a decimal
// comma; the editor's numbers and the list's line keep their point and read back. The suite's
// CMake script points LOCPATH at the ru_RU.UTF-8 locale that the engine suite builds.
TEST(GraphDlg, NumbersKeepTheirPointUnderARussianLocale) {
    const CLocaleGuard guard;
    ASSERT_TRUE(UseRussianLocale());
    // A default-constructed QLocale is a copy of the current default, kept here so that it can be
    // put back.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    const int nResult = RunEditor(prompter, editor, [](QDialog& dlg) {
        EXPECT_EQ(TextOf(dlg, IDC_START), Q("-3.000000"));
        EXPECT_EQ(TextOf(dlg, IDC_STEP), Q("0.100000"));
        TypeInto(dlg, IDC_END, Q("2.5"));
        TypeInto(dlg, IDC_BREAK, Q("sqrt(2)/2"));
        Click(dlg, IDOK);
    });
    // The default locale is restored before the first ASSERT that follows. A failed ASSERT leaves
    // the test at once, and the Russian default would then stay on for the tests that run later.
    QLocale::setDefault(before);
    ASSERT_EQ(nResult, QDialog::Accepted);
    EXPECT_DOUBLE_EQ(editor.m_dStart, -3.0);
    EXPECT_DOUBLE_EQ(editor.m_dEnd, 2.5);
    EXPECT_DOUBLE_EQ(editor.m_dBreak, std::sqrt(2.0) / 2);
    EXPECT_DOUBLE_EQ(editor.m_dStep, 0.1);
    // The list's line has three decimals, so the typed 2.5 is shown as 2.500, with a point even
    // though the C library's locale is still Russian.
    EXPECT_EQ(CFunctionsDlg::LineText(editor.Graph()), Q("x; -3.000<=x<=2.500"));
}

// The buttons keep the template's widths: the colour button 48 dialog units, OK and Cancel 50.
TEST(GraphDlg, ButtonsHaveTheTemplatesWidths) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    RunEditor(prompter, editor, [](QDialog& dlg) {
        for (const auto& [nId, nUnits] :
             {std::pair{IDC_COLOR, 48}, std::pair{IDOK, 50}, std::pair{IDCANCEL, 50}}) {
            SCOPED_TRACE(nId);
            auto* pButton = Control<QWidget>(dlg, nId);
            // The minimum width is compared, not the actual one, which the layout may stretch. The
            // units are converted for the button itself, because dialog units depend on the font.
            EXPECT_EQ(pButton->minimumWidth(), DialogUnitsToPixels(pButton, nUnits, 14).width());
        }
        Click(dlg, IDCANCEL);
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
        TypeInto(dlg, IDC_START, Q("5"));
        TypeInto(dlg, IDC_STEP, Q("0.5"));
        TypeInto(dlg, IDC_THICKNESS, Q("abc"));
        // The kind change starts an exchange that stops at "abc". Start and step lie behind the
        // thickness, so they have not been read, and refilling their boxes from the members would
        // wipe out "5" and "0.5".
        ChooseItem(dlg, IDC_KIND, GK_PARAMETRIC);
        ASSERT_EQ(prompter.m_aShown.size(), 1u);
        EXPECT_EQ(LastMessage(prompter), Q("Введите целое число."));
        EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("1"));
        EXPECT_EQ(TextOf(dlg, IDC_EXPRESSION_LABEL), Q("x(x)="));
        EXPECT_EQ(TextOf(dlg, IDC_START), Q("5"));
        EXPECT_EQ(TextOf(dlg, IDC_STEP), Q("0.5"));
        TypeInto(dlg, IDC_END, Q("7"));
        TypeInto(dlg, IDC_THICKNESS, Q("x"));
        // The spin reads the boxes first and so reports the "x". The box then goes back to 1, the
        // last good thickness, and the step is applied to that, giving 2.
        QTest::mouseClick(Control<QAbstractButton>(dlg, "thicknessUpButton"), Qt::LeftButton);
        EXPECT_EQ(prompter.m_aShown.size(), 2u);
        EXPECT_EQ(TextOf(dlg, IDC_THICKNESS), Q("2"));
        EXPECT_EQ(TextOf(dlg, IDC_END), Q("7"));
        // By now the thickness is valid, so this exchange runs to the end and takes over the
        // numbers that the earlier ones did not reach.
        Click(dlg, IDOK);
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
        // The order must match that of aValues and apszShown; a box moved here would be compared
        // with another number's text.
        const int aBoxes[] = {IDC_START, IDC_END, IDC_BREAK, IDC_STEP};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(TextOf(dlg, aBoxes[i]), Q(c.apszShown[i])) << aBoxes[i];
        }
        Click(dlg, IDOK);
    });
    ASSERT_EQ(nResult, QDialog::Accepted) << Utf8FromQString(LastMessage(prompter));
    // Read from the editor after OK, in the same order as the row, so that index i means the same
    // number throughout.
    const double aBack[] = {editor.m_dStart, editor.m_dEnd, editor.m_dBreak, editor.m_dStep};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(c.apszShown[i]);
        // The bits are compared because == would take -0.0 and 0.0 for equal, and a tolerance
        // would hide a lost last digit.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(aBack[i]), std::bit_cast<std::uint64_t>(c.aValues[i]));
    }
}

// 1/3 would read back from "0.333333" as another double, so it is shown with 16 digits, while 1e20
// survives six decimals and keeps them. A step of 2.5e-7 would become "0.000000", so it is written
// out as 0.00000025, without the exponent form that the number boxes refuse.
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
        // The box opens with "0.3333333333333333". The typed text is what six decimals of 1/3 look
        // like, yet it must give 0.333333 and not bring back the stored 1/3.
        TypeInto(dlg, IDC_START, Q("0.333333"));
        // The product is evaluated from the text, giving 6.28318, so the stored 2*pi must not
        // return here either.
        TypeInto(dlg, IDC_END, Q("2*3.14159"));
        TypeInto(dlg, IDC_STEP, Q("0.0000003"));
        Click(dlg, IDOK);
    });
    ASSERT_EQ(nResult, QDialog::Accepted) << Utf8FromQString(LastMessage(prompter));
    EXPECT_EQ(editor.m_dStart, 0.333333);
    EXPECT_EQ(editor.m_dEnd, 2 * 3.14159);
    EXPECT_EQ(editor.m_dStep, 0.0000003);
    // The threshold was not touched and keeps its default, exactly.
    EXPECT_EQ(editor.m_dBreak, 10.0);
}

// The step above the threshold: the editor's own message in the form of the step's, the focus on
// the step, the dialog open with what was typed; a smaller step then closes it.
TEST(GraphDlg, AStepAboveTheThresholdIsRefused) {
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, Drawable());
    const int nResult = RunEditor(prompter, editor, [&prompter](QDialog& dlg) {
        TypeInto(dlg, IDC_STEP, Q("20"));
        Click(dlg, IDOK);
        ASSERT_EQ(prompter.m_aShown.size(), 1u);
        // The last recorded message is examined whole: text, caption, no icon and a lone OK
        // button.
        const CScriptedPrompter::CShownMessage& shown = prompter.m_aShown.back();
        EXPECT_EQ(shown.m_strText, Q(THRESHOLD_MESSAGE));
        EXPECT_EQ(shown.m_strCaption, Q("Kurvex"));
        EXPECT_EQ(shown.m_nIcon, CPrompter::EIcon::NONE);
        EXPECT_EQ(shown.m_nButtons, CPrompter::EButtons::OK);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(FocusId(dlg), IDC_STEP);
        EXPECT_EQ(TextOf(dlg, IDC_STEP), Q("20"));
        EXPECT_EQ(TextOf(dlg, IDC_BREAK), Q("10.000000"));
        // Raising the threshold to 50 puts it above the step of 20, so the second OK closes the
        // dialog without touching the refused box.
        TypeInto(dlg, IDC_BREAK, Q("50"));
        Click(dlg, IDOK);
    });
    ASSERT_EQ(nResult, QDialog::Accepted);
    // Still one message: the second OK adds none.
    EXPECT_EQ(prompter.m_aShown.size(), 1u);
    EXPECT_EQ(editor.m_dStep, 20.0);
    EXPECT_EQ(editor.m_dBreak, 50.0);
}

namespace {

// The controls say what they are; the template's numbers stay beside them.
TEST(GraphDlgNames, ControlsAreNamedForWhatTheyAre) {
    // The dialog is not run here; its controls and their names exist as soon as the editor is
    // constructed.
    CScriptedPrompter prompter;
    CGraphDlg editor(prompter, CGraph{});
    const struct {
        const char* pszName;
        int nId;
    } names[] = {{"expressionEdit", IDC_EXPRESSION},
                 {"kindCombo", IDC_KIND},
                 {"variableEdit", IDC_VARIABLE},
                 {"startEdit", IDC_START},
                 {"endEdit", IDC_END},
                 {"stepEdit", IDC_STEP},
                 {"breakEdit", IDC_BREAK},
                 {"thicknessEdit", IDC_THICKNESS},
                 {"colorButton", IDC_COLOR},
                 {"okButton", IDOK},
                 {"cancelButton", IDCANCEL}};
    for (const auto& row : names) {
        SCOPED_TRACE(row.pszName);
        // The search by object name goes through nested children as well, so moving a control into
        // another container does not break the test, while renaming it does.
        const QWidget* pControl = editor.findChild<QWidget*>(QString::fromLatin1(row.pszName));
        // An ASSERT, because the next line dereferences the pointer and a missing control gives
        // null.
        ASSERT_NE(pControl, nullptr);
        EXPECT_EQ(ControlIdOf(*pControl), row.nId);
    }
    EXPECT_EQ(editor.objectName(), Q("graphDialog"));
}

}  // namespace
