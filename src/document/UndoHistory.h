#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class CKurvexDoc;

// The undo and redo history of the document's stored fields. Every state is kept as the document's
// file bytes, so an undo or redo gives back exactly what a file of that state would hold (path,
// title and the shell's parts stay as they are). The time is always passed in, never read here.
//
// The history holds at most MAX_STEPS steps and MAX_BYTES of snapshots (the saved state's copy
// included); the oldest steps go first. Undo and Redo set the modified flag to whether the state
// reached differs from the one last saved or opened.
//
// The display (all graphs or one, the current graph) changes without a step of its own. An undo or
// redo gives back only what its step changed: the display chosen since stays, unless the step
// itself changed the display (a function list that chose another graph), and then the display
// comes back as it was on that side of the step. Two states that differ only in the display are
// the same state.
class CUndoHistory {
public:
    static constexpr std::size_t MAX_STEPS = 200;
    static constexpr std::size_t MAX_BYTES = std::size_t{64} * 1024 * 1024;
    // Commits with the same merge key closer together than this are one step (a run of zoom changes).
    static constexpr std::int64_t MERGE_PAUSE_MS = 500;
    // The merge key of a change that is always a step of its own (a dialog's OK, a whole drag).
    static constexpr std::uint32_t NO_MERGE = 0;
    // The merge key of every zoom change: the scale bar, the wheel and the keys make one run.
    static constexpr std::uint32_t MERGE_ZOOM = 1;

    // New or Open: an empty history whose only state is doc's, which is also the saved state.
    void Reset(const CKurvexDoc& doc);

    // The display of doc changed (all or one, the current graph) without a step.
    void NoteDisplay(const CKurvexDoc& doc);

    // After every change that marked doc modified. A change with the merge key of the previous commit
    // (not NO_MERGE), at most MERGE_PAUSE_MS after it and with no undo, redo or save in between,
    // extends that step instead of making a new one. A new step drops whatever could be redone. A
    // change that leaves the stored fields as they were is no step. False when nothing was recorded.
    bool Commit(const CKurvexDoc& doc, std::uint32_t nMergeKey, std::int64_t nTimeMs);

    bool CanUndo() const { return m_nCurrent > 0; }
    bool CanRedo() const { return m_nCurrent + 1 < m_aStates.size(); }

    // Give doc the stored fields of the state before (after) the current one and set its modified
    // flag; false, with doc unchanged, when there is no such state.
    bool Undo(CKurvexDoc& doc);
    bool Redo(CKurvexDoc& doc);

    // After a successful Save: doc's state is the saved one.
    void MarkSaved(const CKurvexDoc& doc);

    std::size_t UndoCount() const { return m_nCurrent; }
    std::size_t RedoCount() const { return m_aStates.empty() ? 0 : m_aStates.size() - 1 - m_nCurrent; }
    // The bytes the history holds now, the saved state's copy included.
    std::size_t Bytes() const { return m_nBytes; }

private:
    struct CDisplay {
        bool m_bShowAll = true;
        std::int32_t m_nCurrent = 0;
        friend bool operator==(const CDisplay&, const CDisplay&) = default;
    };
    struct CState {
        std::string m_strBytes;     // the file bytes of the state
        CDisplay m_displayBefore;   // the display just before the step that led here
        bool m_bDisplayChanged = false;  // that step changed the display
    };
    static CDisplay DisplayOf(const CKurvexDoc& doc);
    static bool SameState(const std::string& a, const std::string& b);

    bool MoveTo(std::size_t index, CKurvexDoc& doc);
    void DropOldest();
    void EndRun() { m_bRunOpen = false; }

    std::deque<CState> m_aStates;  // each state, oldest first
    std::size_t m_nCurrent = 0;         // index of the document's state in m_aStates
    std::string m_strSaved;             // file bytes of the state last saved or opened
    std::size_t m_nBytes = 0;
    bool m_bRunOpen = false;  // the current state came from the last commit and may be extended
    std::uint32_t m_nRunKey = NO_MERGE;
    std::int64_t m_nRunTimeMs = 0;
    CDisplay m_display;  // the document's display as last committed, restored or noted
};
