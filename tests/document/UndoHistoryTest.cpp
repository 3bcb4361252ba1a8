// The undo and redo history: steps of every kind, merging, the bounds, and the modified flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/KurvexDoc.h"
#include "document/UndoHistory.h"
#include "DocumentBytes.h"

namespace {

constexpr std::uint32_t ZOOM_KEY = CUndoHistory::MERGE_ZOOM;
// Must differ from ZOOM_KEY, so that commits made close together still cannot merge.
constexpr std::uint32_t OTHER_KEY = CUndoHistory::MERGE_ZOOM + 1;

CGraph Parabola() {
    CGraph graph;
    graph.m_strExpr = "x^2";
    graph.m_crColor = MakeRgb(200, 10, 30);
    return graph;
}

// A document that differs from a New one in every stored field.
CKurvexDoc StartingDocument() {
    CKurvexDoc doc;
    doc.m_graphs.SetAtGrow(0, Parabola());
    doc.m_dZoom = 150.0;
    doc.m_nOffsetX = 7;
    doc.m_nOffsetY = -3;
    return doc;
}

// One change of each kind that the program records, as the window makes it.
struct StepCase {
    const char* name;
    // Changes the fields only; the test itself sets the modified flag and commits.
    std::function<void(CKurvexDoc&)> change;
    std::uint32_t mergeKey;
};

// Each row has to change the stored bytes of StartingDocument, or Commit would find no step to
// record.
const StepCase STEP_CASES[] = {
    {"OptionsOk",
     [](CKurvexDoc& doc) {
         doc.m_bAxes = !doc.m_bAxes;
         doc.m_bScale = !doc.m_bScale;
         doc.m_bRuler = !doc.m_bRuler;
         doc.m_bInches = !doc.m_bInches;
         doc.m_crBack = MakeRgb(1, 2, 3);
     },
     CUndoHistory::NO_MERGE},
    {"FunctionsOkAdds",
     [](CKurvexDoc& doc) {
         CGraph graph;
         graph.m_nKind = GK_POLAR;
         graph.m_strExprR = "sin(3*a)";
         graph.m_dStep = 0.015625;
         doc.m_graphs.SetAtGrow(doc.m_graphs.GetSize(), graph);
         // StartingDocument holds one graph, at index 0, so the graph added here gets index 1.
         doc.m_nCurrent = 1;
     },
     CUndoHistory::NO_MERGE},
    {"FunctionsOkRemovesAll", [](CKurvexDoc& doc) { doc.m_graphs.SetSize(0); }, CUndoHistory::NO_MERGE},
    {"FunctionsOkEdits",
     [](CKurvexDoc& doc) {
         doc.m_graphs.ElementAt(0).m_strExpr = "\xF1\xE8\xED(x)";  // bytes beyond ASCII come back too
         // The sum is not exactly 0.3, so the value survives only if it is stored with full double
         // precision.
         doc.m_graphs.ElementAt(0).m_dBreak = 0.1 + 0.2;
     },
     CUndoHistory::NO_MERGE},
    {"Drag",
     [](CKurvexDoc& doc) {
         doc.m_nOffsetX += 123;
         doc.m_nOffsetY -= 45;
     },
     CUndoHistory::NO_MERGE},
    {"Zoom",
     [](CKurvexDoc& doc) {
         doc.m_dZoom *= 1.189207115002721;
         doc.m_nOffsetX -= 9;
     },
     ZOOM_KEY},
};

// A history reset on a New document; Start() begins on another one.
class UndoHistoryTest : public testing::Test {
protected:
    // Reset has to see the document before its first change: that state is where undo ends and
    // counts as the saved one.
    UndoHistoryTest() { history.Reset(doc); }
    // The document is replaced first and the history reset after it, so that the new content
    // becomes the starting state. Taking it by value lets a large document be moved in.
    void Start(CKurvexDoc start) {
        doc = std::move(start);
        history.Reset(doc);
    }
    CKurvexDoc doc;
    CUndoHistory history;
};

// UndoHistoryTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UndoStepTest : public UndoHistoryTest, public testing::WithParamInterface<StepCase> {};

TEST_P(UndoStepTest, UndoAndRedoGiveTheFileBytesBack) {
    Start(StartingDocument());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());

    // Bytes as written to a file stand for the whole stored state, so a field that undo forgets
    // shows up without being compared by name.
    const std::string before = BytesOf(doc);
    GetParam().change(doc);
    doc.SetModifiedFlag();
    const std::string after = BytesOf(doc);
    // Guards the test itself: with equal bytes the later comparisons would prove nothing.
    ASSERT_NE(before, after);
    ASSERT_TRUE(history.Commit(doc, GetParam().mergeKey, 1000));
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());

    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(BytesOf(doc), before);
    // The flag was set before the commit, so the undo has to clear it by recognising the saved
    // state.
    EXPECT_FALSE(doc.IsModified()) << "back at the state opened";
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());

    ASSERT_TRUE(history.Redo(doc));
    EXPECT_EQ(BytesOf(doc), after);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(history.CanRedo());

    // And once more: the same bytes every time.
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(BytesOf(doc), before);
    ASSERT_TRUE(history.Redo(doc));
    EXPECT_EQ(BytesOf(doc), after);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UndoStepTest, testing::ValuesIn(STEP_CASES),
                         [](const testing::TestParamInfo<StepCase>& row) {
                             return std::string(row.param.name);
                         });

// Path and title are not part of a step: undo brings back the stored fields and leaves both as
// they were.
TEST_F(UndoHistoryTest, UndoKeepsPathTitleAndShellParts) {
    Start(StartingDocument());
    doc.m_bAxes = false;
    doc.SetModifiedFlag();
    ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, 0));
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_TRUE(doc.m_bAxes);
    EXPECT_EQ(doc.GetTitle(), CKurvexDoc::UNTITLED);
    EXPECT_EQ(doc.GetPathName(), "");
}

TEST_F(UndoHistoryTest, NothingToUndoOrRedoLeavesTheDocument) {
    Start(StartingDocument());
    const std::string bytes = BytesOf(doc);
    // With no step to take, Undo and Redo return false and touch neither the content nor the
    // modified flag.
    EXPECT_FALSE(history.Undo(doc));
    EXPECT_FALSE(history.Redo(doc));
    EXPECT_EQ(BytesOf(doc), bytes);
    EXPECT_FALSE(doc.IsModified());

    // A history that was never reset must act as an empty one, not fail for want of a current
    // state.
    CUndoHistory empty;  // never reset
    EXPECT_FALSE(empty.CanUndo());
    EXPECT_FALSE(empty.CanRedo());
    EXPECT_FALSE(empty.Undo(doc));
    EXPECT_FALSE(empty.Redo(doc));
}

// Zoom commits at the given times with the given keys; how many steps they make.
struct MergeCase {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::int64_t>> commits;  // key, time in ms
    // Steps left after merging, which is also the number of undos needed to get back to the opened
    // state.
    std::size_t steps;
};

// Commits merge when they share a key other than NO_MERGE and the pause between them is from 0 to
// 500 ms. The pause runs from the previous commit, not from the start of the run: OneRun lasts
// 1100 ms, but its pauses are 100, 500 and 500. In OtherKeySplits the last commit does not rejoin
// the first run, although the keys match and only 20 ms have passed. A negative pause splits too.
const MergeCase MERGE_CASES[] = {
    {"OneRun", {{ZOOM_KEY, 0}, {ZOOM_KEY, 100}, {ZOOM_KEY, 600}, {ZOOM_KEY, 1100}}, 1},
    {"PauseAtTheLimitStillMerges", {{ZOOM_KEY, 0}, {ZOOM_KEY, 500}}, 1},
    {"PauseOverTheLimitSplits", {{ZOOM_KEY, 0}, {ZOOM_KEY, 501}}, 2},
    {"TwoRuns", {{ZOOM_KEY, 0}, {ZOOM_KEY, 200}, {ZOOM_KEY, 2000}, {ZOOM_KEY, 2100}}, 2},
    {"OtherKeySplits", {{ZOOM_KEY, 0}, {OTHER_KEY, 10}, {ZOOM_KEY, 20}}, 3},
    {"NoMergeNeverMerges", {{CUndoHistory::NO_MERGE, 0}, {CUndoHistory::NO_MERGE, 1}}, 2},
    {"ClockGoingBackSplits", {{ZOOM_KEY, 1000}, {ZOOM_KEY, 900}}, 2},
};

class UndoMergeTest : public UndoHistoryTest, public testing::WithParamInterface<MergeCase> {};

TEST_P(UndoMergeTest, StepsAreCountedByKeyAndPause) {
    const std::string opened = BytesOf(doc);
    for (const auto& [key, time] : GetParam().commits) {
        // Doubling makes every state new, so each Commit returns true, merged or not.
        doc.m_dZoom *= 2.0;
        doc.SetModifiedFlag();
        ASSERT_TRUE(history.Commit(doc, key, time));
    }
    const std::string last = BytesOf(doc);
    // Checked before the undo loop, which moves every step over to the redo side.
    EXPECT_EQ(history.UndoCount(), GetParam().steps);
    while (history.CanUndo()) {
        ASSERT_TRUE(history.Undo(doc));
    }
    EXPECT_EQ(BytesOf(doc), opened);
    EXPECT_EQ(history.RedoCount(), GetParam().steps);
    while (history.CanRedo()) {
        ASSERT_TRUE(history.Redo(doc));
    }
    // Redo ends at the last state of the last run; the states merged away inside a run are not
    // visited.
    EXPECT_EQ(BytesOf(doc), last);
}

INSTANTIATE_TEST_SUITE_P(Runs, UndoMergeTest, testing::ValuesIn(MERGE_CASES),
                         [](const testing::TestParamInfo<MergeCase>& row) {
                             return std::string(row.param.name);
                         });

// The commits at 0 and 100 ms form one step, so a single undo goes from 400 to 100. The commit at
// 150 ms has the same key and a short pause, yet must start a second step; merged into the first,
// it would make the last undo end at 100 instead of 400.
TEST_F(UndoHistoryTest, AnUndoEndsTheRun) {
    doc.m_dZoom = 200.0;
    ASSERT_TRUE(history.Commit(doc, ZOOM_KEY, 0));
    doc.m_dZoom = 400.0;
    ASSERT_TRUE(history.Commit(doc, ZOOM_KEY, 100));
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(doc.m_dZoom, 100.0);
    ASSERT_TRUE(history.Redo(doc));
    EXPECT_EQ(doc.m_dZoom, 400.0);
    doc.m_dZoom = 800.0;
    ASSERT_TRUE(history.Commit(doc, ZOOM_KEY, 150));  // soon after, yet after a redo
    EXPECT_EQ(history.UndoCount(), 2U);
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(doc.m_dZoom, 400.0);
}

// The second commit merges with the first, and the merged step would lead from zoom 100 to zoom
// 100. Such a step is dropped, though Commit still returns true because the state differs from the
// one before it.
TEST_F(UndoHistoryTest, ARunBackToItsStartLeavesNoStep) {
    doc.m_dZoom = 200.0;
    ASSERT_TRUE(history.Commit(doc, ZOOM_KEY, 0));
    doc.m_dZoom = 100.0;
    ASSERT_TRUE(history.Commit(doc, ZOOM_KEY, 100));
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoHistoryTest, AChangeThatChangesNothingIsNoStep) {
    Start(StartingDocument());
    doc.m_bAxes = false;
    ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, 0));
    // After this undo the document equals the history's current state, so the next Commit has
    // nothing to record and returns false.
    ASSERT_TRUE(history.Undo(doc));
    // OK in a dialog without any edit marks the document but stores the same bytes.
    EXPECT_FALSE(history.Commit(doc, CUndoHistory::NO_MERGE, 10));
    EXPECT_TRUE(history.CanRedo()) << "nothing new was done, so the redo stays";
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoHistoryTest, ANewCommitClearsTheRedo) {
    doc.m_bAxes = false;
    ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, 0));
    doc.m_bRuler = false;
    ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, 1000));
    ASSERT_TRUE(history.Undo(doc));
    ASSERT_TRUE(history.Undo(doc));
    // Both steps are waiting to be redone; the commit below drops them together, not just the
    // nearest one.
    EXPECT_EQ(history.RedoCount(), 2U);
    doc.m_nOffsetX = 5;
    ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, 2000));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Redo(doc));
    EXPECT_EQ(doc.m_nOffsetX, 5);
    // m_bAxes was switched off only in a dropped step, so the failed redo must not bring that
    // back.
    EXPECT_TRUE(doc.m_bAxes);
    EXPECT_EQ(history.UndoCount(), 1U);
}

TEST_F(UndoHistoryTest, ResetEmptiesTheHistory) {
    doc.m_bAxes = false;
    ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, 0));
    // Leaves a redo step behind, so that Reset has something to clear.
    ASSERT_TRUE(history.Undo(doc));
    doc.OnNewDocument();
    history.Reset(doc);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

// The modified flag after each move through a history of three steps with a save after the second:
// states 0 (opened), 1, 2 (saved), 3.
TEST_F(UndoHistoryTest, TheModifiedFlagFollowsTheSavedState) {
    // Indexed by state number: states[0] is the opened document and states[i] the one after commit
    // i.
    std::vector<std::string> states{BytesOf(doc)};
    for (int i = 1; i <= 3; ++i) {
        doc.m_nOffsetX = i * 10;
        doc.SetModifiedFlag();
        ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, i * 1000));
        if (i == 2) {
            doc.SetModifiedFlag(false);  // what a successful Save does
            // Called after the commit, so that the state marked is state 2 and not the one before
            // it.
            history.MarkSaved(doc);
        }
        states.push_back(BytesOf(doc));
    }
    struct Move {
        bool undo;
        std::size_t state;
        bool modified;
    };
    // Starts at state 3, goes down to 0, back up to 3 and once more to 2. The flag is clear at
    // state 2 only, whether it is reached by undo or by redo.
    const Move moves[] = {{true, 2, false},  {true, 1, true},  {true, 0, true}, {false, 1, true},
                          {false, 2, false}, {false, 3, true}, {true, 2, false}};
    for (const Move& move : moves) {
        SCOPED_TRACE(testing::Message() << (move.undo ? "undo to " : "redo to ") << move.state);
        ASSERT_TRUE(move.undo ? history.Undo(doc) : history.Redo(doc));
        EXPECT_EQ(BytesOf(doc), states[move.state]);
        EXPECT_EQ(doc.IsModified(), move.modified);
    }
}

// Reset counts the opened state as saved, hence the clear flag after the first undo. MarkSaved
// then moves the mark to the state with offset 1, and the same undo now gives a modified document.
TEST_F(UndoHistoryTest, ASaveAfterUndoMovesTheSavedState) {
    doc.m_nOffsetX = 1;
    ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, 0));
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(history.Redo(doc));
    doc.SetModifiedFlag(false);
    history.MarkSaved(doc);
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_TRUE(doc.IsModified()) << "the state opened is no longer the one saved";
    ASSERT_TRUE(history.Redo(doc));
    EXPECT_FALSE(doc.IsModified());
}

// Key and pause would allow a merge here. Without the split the saved zoom of 200 would vanish
// inside a step from 100 to 400, and no undo could return to it.
TEST_F(UndoHistoryTest, ASaveInsideAZoomRunSplitsIt) {
    doc.m_dZoom = 200.0;
    ASSERT_TRUE(history.Commit(doc, ZOOM_KEY, 0));
    history.MarkSaved(doc);
    doc.m_dZoom = 400.0;
    ASSERT_TRUE(history.Commit(doc, ZOOM_KEY, 100));
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(doc.m_dZoom, 200.0);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(UndoHistoryTest, TheOldestStepsGoBeyondTheStepBound) {
    // Fifty commits over the bound, so the fifty oldest steps are dropped and undo ends at offset
    // 50 instead of 0.
    const std::size_t commits = CUndoHistory::MAX_STEPS + 50;
    for (std::size_t i = 1; i <= commits; ++i) {
        doc.m_nOffsetX = static_cast<std::int32_t>(i);
        ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, static_cast<std::int64_t>(i) * 1000));
    }
    EXPECT_EQ(history.UndoCount(), CUndoHistory::MAX_STEPS);
    while (history.CanUndo()) {
        ASSERT_TRUE(history.Undo(doc));
    }
    EXPECT_EQ(doc.m_nOffsetX, static_cast<std::int32_t>(commits - CUndoHistory::MAX_STEPS));
    // The comparison with the saved state must still work when no step leads back to that state.
    EXPECT_TRUE(doc.IsModified()) << "the state opened was dropped, so this one differs from it";
}

TEST_F(UndoHistoryTest, TheOldestStepsGoBeyondTheMemoryBudget) {
    // Each state about 3 MiB: a graph with a long expression.
    CKurvexDoc large;
    CGraph graph;
    graph.m_strExpr = std::string(3 * 1024 * 1024, '1');
    large.m_graphs.SetAtGrow(0, graph);
    // The large graph belongs to the starting state, so every state held is about this size, the
    // saved one included.
    Start(std::move(large));
    const std::size_t stateBytes = BytesOf(doc).size();
    for (std::int32_t i = 1; i <= 40; ++i) {
        doc.m_nOffsetX = i;
        ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, i * 1000));
        // Checked after each commit: the budget must hold all along, not only at the end.
        EXPECT_LE(history.Bytes(), CUndoHistory::MAX_BYTES);
    }
    const std::size_t held = CUndoHistory::MAX_BYTES / stateBytes;  // the saved copy takes one of them
    // One of the states that fit is the saved copy, and n states in a row have n - 1 steps between
    // them, hence held - 2. If ten states fitted, eight steps would remain and the undos would end
    // at offset 32.
    EXPECT_EQ(history.UndoCount(), held - 2);
    while (history.CanUndo()) {
        ASSERT_TRUE(history.Undo(doc));
    }
    EXPECT_EQ(doc.m_nOffsetX, static_cast<std::int32_t>(40 - (held - 2)));
}

TEST_F(UndoHistoryTest, AStateLargerThanTheBudgetLeavesNothingToUndo) {
    CGraph graph;
    // The expression alone is as long as the whole budget, so no state containing it can fit.
    graph.m_strExpr = std::string(CUndoHistory::MAX_BYTES, '1');
    doc.m_graphs.SetAtGrow(0, graph);
    // Commit still returns true, since the document did change; only the way back is given up, and
    // the document keeps its graph.
    ASSERT_TRUE(history.Commit(doc, CUndoHistory::NO_MERGE, 0));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(doc.m_graphs.GetSize(), 1);
}

}  // namespace
