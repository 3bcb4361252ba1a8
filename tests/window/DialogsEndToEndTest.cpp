// The dialogs in the running window: a graph of each kind added through Ctrl+F, drawn, the unit
// changed through Ctrl+R, saved and opened again.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "DialogDriver.h"
#include "WindowFixture.h"
#include "platform/CollectingMessageSink.h"
#include "window/CommandIds.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"

namespace {

// Serializes the document so that two states can be compared byte for byte. A failed write is
// recorded through EXPECT_TRUE with the writer's message, and the test runs on with whatever the
// buffer holds.
std::string Bytes(const CKurvexDoc& doc) {
    std::string strBytes;
    std::string strMessage;
    EXPECT_TRUE(doc.WriteToBytes(strBytes, strMessage)) << strMessage;
    return strBytes;
}

// Counts unequal pixels over the area both pictures share. Rows or columns that one picture has
// beyond the other are left out, so a difference in size alone counts as zero.
int DifferentPixels(const QImage& first, const QImage& second) {
    int nDifferent = 0;
    for (int y = 0; y < std::min(first.height(), second.height()); ++y) {
        for (int x = 0; x < std::min(first.width(), second.width()); ++x) {
            nDifferent += first.pixel(x, y) != second.pixel(x, y) ? 1 : 0;
        }
    }
    return nDifferent;
}

using DialogsEndToEnd = WindowTest;

}  // namespace

TEST_F(DialogsEndToEnd, AddEachKindChangeTheUnitSaveAndReopen) {
    ASSERT_TRUE(Start());
    Frame().resize(800, 600);
    // The resize has to be worked off before the grab, or the empty picture could be taken at the
    // old size.
    QApplication::processEvents();
    CKurvexView& view = Frame().View();
    const QImage empty = view.grab().toImage();

    // The list, then one editor for each Add.
    m_prompter.AnswerDialog([](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Q("Задание функций"));
        // Each click on Add opens an editor while this handler is still running, and that editor
        // takes the next queued answer. The three handlers below must therefore stay in the order
        // explicit, parametric, polar.
        for (int i = 0; i < 3; ++i) {
            Click(dlg, IDC_ADD);
        }
        EXPECT_EQ(LineTexts(dlg, IDC_GRAPH_LIST).size(), 3u);
        Click(dlg, IDOK);
    });
    m_prompter.AnswerDialog([](QDialog& dlg) {
        TypeInto(dlg, IDC_EXPRESSION, Q("x^2/4"));
        Click(dlg, IDOK);
    });
    m_prompter.AnswerDialog([](QDialog& dlg) {
        ChooseItem(dlg, IDC_KIND, GK_PARAMETRIC);
        TypeInto(dlg, IDC_EXPRESSION, Q("2cos(t)"));
        TypeInto(dlg, IDC_SECOND_EXPRESSION, Q("2sin(t)"));
        // 6.3 lies just above 2π ≈ 6.283, a full turn when t runs from 0, which closes the circle
        // of radius 2.
        TypeInto(dlg, IDC_END, Q("6.3"));
        Click(dlg, IDOK);
    });
    m_prompter.AnswerDialog([](QDialog& dlg) {
        ChooseItem(dlg, IDC_KIND, GK_POLAR);
        TypeInto(dlg, IDC_EXPRESSION, Q("a/2"));
        TypeInto(dlg, IDC_START, Q("0"));
        // The end is typed as a product: 4*3.14 = 12.56, nearly two full turns of the spiral.
        TypeInto(dlg, IDC_END, Q("4*3.14"));
        Click(dlg, IDOK);
    });
    Frame().activateWindow();
    // Qt matches shortcuts against the active window, so the frame is made active before the key
    // is sent.
    QApplication::setActiveWindow(&Frame());
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();
    // The count is asserted, not merely expected, because the GetAt calls below need all three
    // graphs.
    ASSERT_EQ(Doc().m_graphs.GetSize(), 3);
    EXPECT_EQ(Doc().m_graphs.GetAt(0).m_nKind, GK_EXPLICIT);
    EXPECT_EQ(Doc().m_graphs.GetAt(1).m_nKind, GK_PARAMETRIC);
    EXPECT_EQ(Doc().m_graphs.GetAt(2).m_nKind, GK_POLAR);
    EXPECT_EQ(Doc().m_graphs.GetAt(2).m_strExprR, "a/2");
    EXPECT_TRUE(Doc().IsModified());
    // The sheet draws them: the picture is no longer the empty sheet's.
    EXPECT_GT(DifferentPixels(empty, view.grab().toImage()), 500);

    // Centimetres through the sheet "Параметры".
    m_prompter.AnswerDialog([](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Q("Параметры"));
        ShowPage(dlg, 1);
        Click(dlg, IDC_CENTIMETRES);
        Click(dlg, IDOK);
    });
    Frame().activateWindow();
    QApplication::setActiveWindow(&Frame());
    QTest::keyClick(&view, Qt::Key_R, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(Doc().m_bInches);
    EXPECT_EQ(Frame().PaneText(2), Q("Сантиметры"));

    // Saved, a new document, and the file opened again: the same document.
    m_prompter.AnswerFile(Path("kinds"));
    // The document has no file yet, so Save asks for a name. The answer "kinds" has no extension
    // and becomes "kinds.kvx".
    Trigger(ID_FILE_SAVE);
    ASSERT_EQ(QString::fromStdString(Doc().GetPathName()), Path("kinds.kvx"));
    const std::string strSaved = Bytes(Doc());
    // New empties the document in between, so equal bytes after Open must come from the file and
    // not from graphs left in memory.
    Trigger(ID_FILE_NEW);
    EXPECT_EQ(Doc().m_graphs.GetSize(), 0);
    m_prompter.AnswerFile(Path("kinds.kvx"));
    Trigger(ID_FILE_OPEN);
    EXPECT_EQ(Bytes(Doc()), strSaved);
    EXPECT_EQ(Doc().m_graphs.GetSize(), 3);
    EXPECT_FALSE(Doc().m_bInches);
    EXPECT_EQ(Frame().PaneText(2), Q("Сантиметры"));
    // The streamed text is evaluated when the check fails, and then the list has a first element;
    // front() is not called on an empty list.
    EXPECT_TRUE(m_prompter.m_aShown.empty()) << m_prompter.m_aShown.front().m_strText.toStdString();
}

TEST_F(DialogsEndToEnd, IntegralAndAreaOfTheGraphShownAlone) {
    CKurvexDoc doc;
    CGraph graph;
    graph.m_strExpr = "x";
    graph.m_dStart = 0;
    graph.m_dEnd = 1;
    // With samples at 0, 0.5 and 1, the expected 0.750 is 0.5 * (0 + 0.5 + 1). The exact integral
    // of x over this range is 0.5, so the results below depend on the step.
    graph.m_dStep = 0.5;
    doc.m_graphs.Add(graph);
    CCollectingMessageSink messages;
    ASSERT_TRUE(doc.OnSaveDocument(Path("line.kvx").toStdString(), messages));
    ASSERT_TRUE(Start(Path("line.kvx")));
    Frame().UpdateCommands();
    EXPECT_FALSE(Action(ID_INTEGRAL).isEnabled());  // all graphs shown
    Trigger(ID_VIEW_ONE);
    // The enabled state is read from the action, so it is refreshed after the change of view
    // before it is checked.
    Frame().UpdateCommands();
    ASSERT_TRUE(Action(ID_INTEGRAL).isEnabled());
    ASSERT_TRUE(Action(ID_AREA).isEnabled());
    QString strIntegrand;
    // The handler writes through a reference, so the string must live until the dialog has run.
    // Escape then closes the dialog.
    m_prompter.AnswerDialog([&strIntegrand](QDialog& dlg) {
        strIntegrand = TextOf(dlg, IDC_EXPRESSION);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    Trigger(ID_INTEGRAL);
    EXPECT_EQ(strIntegrand, Q("xdx=0.750"));
    Trigger(ID_AREA);
    // The area comes as a message, not a dialog. One entry here also shows that the integral
    // before it raised no message.
    ASSERT_EQ(m_prompter.m_aShown.size(), 1u);
    EXPECT_EQ(m_prompter.m_aShown[0].m_strText, Q("S=0.750"));
    EXPECT_EQ(m_prompter.m_aShown[0].m_strCaption, Q("Kurvex"));
}
