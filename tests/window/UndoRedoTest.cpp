// Undo and redo in the window: every kind of change one step, the file bytes of each state given
// back exactly, the modified mark following the saved state, New and Open starting afresh.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTest>

#include "DialogDriver.h"
#include "DocumentBytes.h"
#include "SheetEvents.h"
#include "WindowFixture.h"
#include "document/ScaleBarState.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/ScaleBar.h"
#include "window/UndoController.h"
#include "window/WindowTools.h"

namespace {

class UndoRedo : public WindowTest {
protected:
    bool StartWithClock(const QString& strDocument = {}) {
        if (!Start(strDocument)) {
            return false;
        }
        SetSheetSize(Frame(), 800, 600);
        Frame().Tools().Undo().SetClock([this] { return m_nNow; });
        return true;
    }

    std::string Bytes() const { return BytesOf(Doc()); }

    // What the OK of the function list or of the options does to the document.
    void DialogOk(const std::function<void(CKurvexDoc&)>& change) const {
        change(Doc());
        Doc().SetModifiedFlag();
        Doc().UpdateAllViews({CDocumentChange::EDITED});
    }

    void Drag(QPoint from, std::initializer_list<QPoint> path) const {
        CKurvexView& view = Frame().View();
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QPoint last = from;
        for (const QPoint pt : path) {
            QTest::mouseMove(&view, pt);
            last = pt;
        }
        QTest::mouseRelease(&view, Qt::LeftButton, {}, last);
    }

    bool CanUndo() const {
        Frame().UpdateCommands();
        return Action(ID_EDIT_UNDO).isEnabled();
    }
    bool CanRedo() const {
        Frame().UpdateCommands();
        return Action(ID_EDIT_REDO).isEnabled();
    }

    void ExpectBarAgrees() const {
        const CScaleBarState state = ScaleBarStateForZoom(Doc().m_dZoom);
        EXPECT_EQ(Frame().ScaleBar().Slider().value(), state.m_nPosition);
        EXPECT_EQ(Frame().ScaleBar().FactorLabel().text().toStdString(), state.m_strLabel);
    }

    std::int64_t m_nNow = 0;
};

TEST_F(UndoRedo, EveryKindOfChangeIsOneStepAndEachStateComesBackByteForByte) {
    ASSERT_TRUE(StartWithClock());
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());
    std::vector<std::string> states{Bytes()};

    // The function list's OK.
    DialogOk([](CKurvexDoc& doc) {
        CGraph graph;
        graph.m_strExpr = "x^2";
        doc.m_graphs.SetAtGrow(0, graph);
    });
    states.push_back(Bytes());
    // A whole drag, however many moves it has.
    Drag(QPoint(200, 150), {QPoint(204, 155), QPoint(215, 160), QPoint(230, 170)});
    EXPECT_EQ(Doc().m_nOffsetX, 30);
    states.push_back(Bytes());
    // A run of zoom changes without a pause of half a second: wheel, keys and the scale bar.
    WheelAt(Frame().View(), QPoint(100, 100), 120);
    m_nNow += 200;
    WheelAt(Frame().View(), QPoint(100, 100), 120);
    m_nNow += 450;
    Frame().Tools().Zoom().OnZoomIn();
    m_nNow += 100;
    Frame().ScaleBar().Slider().setValue(Frame().ScaleBar().Slider().value() + 3);
    states.push_back(Bytes());
    // After a pause, the next zoom is a step of its own.
    m_nNow += 501;
    WheelAt(Frame().View(), QPoint(300, 300), -120);
    states.push_back(Bytes());
    // The options' OK.
    m_nNow += 50;
    DialogOk([](CKurvexDoc& doc) {
        doc.m_bAxes = false;
        doc.m_bInches = false;
        doc.m_crBack = MakeRgb(10, 20, 30);
    });
    states.push_back(Bytes());

    EXPECT_EQ(Frame().Tools().Undo().History().UndoCount(), states.size() - 1);
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(CanUndo());
        Trigger(ID_EDIT_UNDO);
        EXPECT_EQ(Bytes(), states[i - 1]);
        ExpectBarAgrees();
        EXPECT_TRUE(CanRedo());
    }
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Frame().isWindowModified());
    for (std::size_t i = 1; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(CanRedo());
        Trigger(ID_EDIT_REDO);
        EXPECT_EQ(Bytes(), states[i]);
        ExpectBarAgrees();
        EXPECT_TRUE(Doc().IsModified());
    }
    EXPECT_FALSE(CanRedo());
    // The panes show the state reached.
    EXPECT_EQ(Frame().PaneText(2).toStdString(), "Сантиметры");
}

TEST_F(UndoRedo, UndoingToTheSavedStateClearsTheModifiedMarkAndLeavingItSetsItAgain) {
    ASSERT_TRUE(StartWithClock());
    DialogOk([](CKurvexDoc& doc) { doc.m_bRuler = false; });
    const std::string before = Bytes();
    const QString path = Path("saved.kvx");
    m_prompter.AnswerFile(path);
    Trigger(ID_FILE_SAVE);
    ASSERT_FALSE(Doc().IsModified());
    const std::string saved = ReadFileBytes(path.toStdString());
    EXPECT_EQ(saved, before);

    DialogOk([](CKurvexDoc& doc) { doc.m_bScale = true; });
    EXPECT_TRUE(Frame().isWindowModified());
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Bytes(), saved);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Frame().isWindowModified());
    Trigger(ID_EDIT_REDO);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Frame().isWindowModified());
    // Back past the saved state: modified again, though the file has not changed.
    Trigger(ID_EDIT_UNDO);
    Trigger(ID_EDIT_UNDO);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().m_bRuler);
    // Saving that state (to the document's own file now) and undoing back to it again.
    Trigger(ID_FILE_SAVE);
    EXPECT_FALSE(Doc().IsModified());
    Trigger(ID_EDIT_REDO);
    EXPECT_TRUE(Doc().IsModified());
    Trigger(ID_EDIT_UNDO);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Bytes(), ReadFileBytes(path.toStdString()));
}

TEST_F(UndoRedo, NewAndOpenStartAnEmptyHistory) {
    const QString path = WriteDocument("two.kvx", 2, 150.0);
    ASSERT_TRUE(StartWithClock());
    DialogOk([](CKurvexDoc& doc) { doc.m_bAxes = false; });
    ASSERT_TRUE(CanUndo());
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);  // the save prompt of New
    Trigger(ID_FILE_NEW);
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());

    WheelAt(Frame().View(), QPoint(10, 10), 120);
    Trigger(ID_EDIT_UNDO);
    ASSERT_TRUE(CanRedo());
    // Undone back to the New state, the document is not modified: no save prompt.
    EXPECT_FALSE(Doc().IsModified());
    ASSERT_TRUE(Frame().Framework().OpenDocumentFile(path));
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());
    // The history of the opened file starts at its own state.
    const std::string opened = Bytes();
    Drag(QPoint(100, 100), {QPoint(90, 80)});
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Bytes(), opened);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_DOUBLE_EQ(Doc().m_dZoom, 150.0);
}

TEST_F(UndoRedo, TheKeysUndoAndRedo) {
    ASSERT_TRUE(StartWithClock());
    const std::string start = Bytes();
    DialogOk([](CKurvexDoc& doc) { doc.m_bAxes = false; });
    const std::string changed = Bytes();
    CKurvexView& view = Frame().View();
    Frame().activateWindow();
    QApplication::setActiveWindow(&Frame());
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Bytes(), start);
    QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Bytes(), changed);
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Bytes(), changed);
}

TEST_F(UndoRedo, ANewStepDropsWhatCouldBeRedoneAndAStillDragIsNoStep) {
    ASSERT_TRUE(StartWithClock());
    DialogOk([](CKurvexDoc& doc) { doc.m_bAxes = false; });
    Trigger(ID_EDIT_UNDO);
    ASSERT_TRUE(CanRedo());
    Drag(QPoint(100, 100), {QPoint(120, 100)});
    EXPECT_FALSE(CanRedo());
    EXPECT_EQ(Frame().Tools().Undo().History().UndoCount(), 1U);
    // Out and back again: the stored fields are as they were, so there is nothing to undo.
    Drag(QPoint(100, 100), {QPoint(150, 130), QPoint(100, 100)});
    EXPECT_EQ(Frame().Tools().Undo().History().UndoCount(), 1U);
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Doc().m_nOffsetX, 0);
    EXPECT_TRUE(Doc().m_bAxes);
}

// The real dialogs' OK, with nothing of theirs aware of the history: the list's Add and the options'
// axes box each make one step, Cancel none.
TEST_F(UndoRedo, TheDialogsOkIsAStepAndTheirCancelIsNone) {
    ASSERT_TRUE(StartWithClock());
    const std::string start = Bytes();
    m_prompter.AnswerDialog([](QDialog& dlg) {
        Click(dlg, IDC_ADD);  // "Добавить..."
        Click(dlg, IDOK);
    });
    m_prompter.AnswerDialog([](QDialog& dlg) {
        TypeInto(dlg, IDC_EXPRESSION, QStringLiteral("cos(x)"));
        Click(dlg, IDOK);
    });
    Trigger(ID_FUNCTIONS);
    ASSERT_EQ(Doc().m_graphs.GetSize(), 1);
    const std::string withGraph = Bytes();
    m_prompter.AnswerDialog([](QDialog& dlg) {
        Click(dlg, IDC_AXES);  // "Оси" off
        Click(dlg, IDOK);
    });
    Trigger(ID_PARAMETERS);
    ASSERT_FALSE(Doc().m_bAxes);
    const std::string withoutAxes = Bytes();
    m_prompter.AnswerDialog([](QDialog& dlg) { Click(dlg, IDCANCEL); });
    Trigger(ID_PARAMETERS);
    EXPECT_EQ(Frame().Tools().Undo().History().UndoCount(), 2U);

    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Bytes(), withGraph);
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Bytes(), start);
    EXPECT_FALSE(Doc().IsModified());
    Trigger(ID_EDIT_REDO);
    Trigger(ID_EDIT_REDO);
    EXPECT_EQ(Bytes(), withoutAxes);
}

// The menu's items follow the history when the menu opens, like every other command.
TEST_F(UndoRedo, TheEditMenuShowsWhatCanBeDone) {
    ASSERT_TRUE(StartWithClock());
    QMenu& edit = Frame().MenuBarPopup(1);
    emit edit.aboutToShow();
    EXPECT_FALSE(Action(ID_EDIT_UNDO).isEnabled());
    Drag(QPoint(100, 100), {QPoint(101, 101)});
    // The end of the drag made a step: Ctrl+Z works at once, before any menu opens.
    EXPECT_TRUE(Action(ID_EDIT_UNDO).isEnabled());
    emit edit.aboutToShow();
    EXPECT_TRUE(Action(ID_EDIT_UNDO).isEnabled());
    EXPECT_FALSE(Action(ID_EDIT_REDO).isEnabled());
}

}  // namespace

namespace {

// Undo gives back what its step changed and nothing else: the display chosen after the step (all
// graphs or one, the current graph) stays.
TEST_F(UndoRedo, AnUndoKeepsTheDisplayChosenAfterItsStep) {
    ASSERT_TRUE(StartWithClock(WriteDocument("two.kvx", 2)));
    Trigger(ID_VIEW_ONE);
    Trigger(ID_NEXT_GRAPH);
    ASSERT_FALSE(Doc().m_bShowAll);
    ASSERT_EQ(Doc().m_nCurrent, 1);
    WheelAt(Frame().View(), QPoint(100, 100), 120);
    ASSERT_NE(Doc().m_dZoom, 100.0);
    const double dZoomed = Doc().m_dZoom;
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Doc().m_dZoom, 100.0);
    EXPECT_FALSE(Doc().m_bShowAll);
    EXPECT_EQ(Doc().m_nCurrent, 1);
    EXPECT_FALSE(Doc().IsModified());
    // The display changed again before the redo: the redo keeps that one too.
    Trigger(ID_PREV_GRAPH);
    Trigger(ID_EDIT_REDO);
    EXPECT_EQ(Doc().m_dZoom, dZoomed);
    EXPECT_FALSE(Doc().m_bShowAll);
    EXPECT_EQ(Doc().m_nCurrent, 0);
    ExpectBarAgrees();
}

// A step that chose the current graph itself (the function list's OK) gives that choice back.
TEST_F(UndoRedo, AnUndoOfAStepThatChoseTheGraphGivesTheChoiceBack) {
    ASSERT_TRUE(StartWithClock(WriteDocument("three.kvx", 3)));
    Trigger(ID_VIEW_ONE);
    Trigger(ID_NEXT_GRAPH);
    DialogOk([](CKurvexDoc& doc) {
        doc.m_graphs.ElementAt(2).m_strExpr = "x+1";
        doc.m_nCurrent = 2;
    });
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Doc().m_graphs.ElementAt(2).m_strExpr, "x*x*x");
    EXPECT_EQ(Doc().m_nCurrent, 1);
    EXPECT_FALSE(Doc().m_bShowAll);
    Trigger(ID_EDIT_REDO);
    EXPECT_EQ(Doc().m_graphs.ElementAt(2).m_strExpr, "x+1");
    EXPECT_EQ(Doc().m_nCurrent, 2);
}

}  // namespace
