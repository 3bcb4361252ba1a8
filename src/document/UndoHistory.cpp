#include "document/UndoHistory.h"

#include <algorithm>

#include "document/KurvexDoc.h"

namespace {

// The file's header keeps the current graph in bytes 12 to 15 and the all-or-one flag in bytes 40
// to 43: the display, which alone never makes two states different.
constexpr std::size_t CURRENT_AT = 12;
constexpr std::size_t SHOW_ALL_AT = 40;
constexpr std::size_t DISPLAY_BYTES = 4;

// The file bytes of doc; false only for a string that no length prefix can hold.
bool Snapshot(const CKurvexDoc& doc, std::string& bytes) {
    std::string message;
    return doc.WriteToBytes(bytes, message);
}

bool SameOutside(const std::string& a, const std::string& b, std::size_t from, std::size_t to) {
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(from), a.begin() + static_cast<std::ptrdiff_t>(to),
                      b.begin() + static_cast<std::ptrdiff_t>(from));
}

}  // namespace

CUndoHistory::CDisplay CUndoHistory::DisplayOf(const CKurvexDoc& doc) {
    return {doc.m_bShowAll, doc.m_nCurrent};
}

bool CUndoHistory::SameState(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.size() < SHOW_ALL_AT + DISPLAY_BYTES) {
        return a == b;
    }
    return SameOutside(a, b, 0, CURRENT_AT) &&
           SameOutside(a, b, CURRENT_AT + DISPLAY_BYTES, SHOW_ALL_AT) &&
           SameOutside(a, b, SHOW_ALL_AT + DISPLAY_BYTES, a.size());
}

void CUndoHistory::Reset(const CKurvexDoc& doc) {
    m_aStates.clear();
    m_nCurrent = 0;
    m_strSaved.clear();
    m_nBytes = 0;
    m_display = DisplayOf(doc);
    EndRun();
    std::string bytes;
    if (!Snapshot(doc, bytes)) {
        return;
    }
    m_strSaved = bytes;
    m_nBytes = 2 * bytes.size();
    m_aStates.push_back({std::move(bytes), m_display, false});
}

void CUndoHistory::NoteDisplay(const CKurvexDoc& doc) {
    m_display = DisplayOf(doc);
}

bool CUndoHistory::Commit(const CKurvexDoc& doc, std::uint32_t nMergeKey, std::int64_t nTimeMs) {
    std::string bytes;
    if (!Snapshot(doc, bytes)) {
        return false;
    }
    const CDisplay display = DisplayOf(doc);
    if (m_aStates.empty()) {
        // Reset could not take the state before: this one is the first the history knows.
        m_nBytes += bytes.size();
        m_aStates.push_back({std::move(bytes), display, false});
        m_nCurrent = 0;
        m_display = display;
        EndRun();
        return false;
    }
    const std::int64_t pause = nTimeMs - m_nRunTimeMs;
    const bool merge = m_bRunOpen && nMergeKey != NO_MERGE && nMergeKey == m_nRunKey && pause >= 0 &&
                       pause <= MERGE_PAUSE_MS;
    if (SameState(bytes, m_aStates[m_nCurrent].m_strBytes)) {
        // Nothing stored changed; a run stays open so that its next change still joins it.
        if (merge) {
            m_nRunTimeMs = nTimeMs;
        }
        m_display = display;
        return false;
    }
    while (CanRedo()) {
        m_nBytes -= m_aStates.back().m_strBytes.size();
        m_aStates.pop_back();
    }
    if (merge) {
        CState& state = m_aStates[m_nCurrent];
        m_nBytes -= state.m_strBytes.size();
        m_nBytes += bytes.size();
        state.m_strBytes = std::move(bytes);
        state.m_bDisplayChanged = display != state.m_displayBefore;
        if (SameState(state.m_strBytes, m_aStates[m_nCurrent - 1].m_strBytes)) {
            // The run came back to where it started: no step is left.
            m_nBytes -= state.m_strBytes.size();
            m_aStates.pop_back();
            --m_nCurrent;
            m_display = display;
            EndRun();
            return true;
        }
    } else {
        m_nBytes += bytes.size();
        m_aStates.push_back({std::move(bytes), m_display, display != m_display});
        ++m_nCurrent;
    }
    m_display = display;
    m_bRunOpen = true;
    m_nRunKey = nMergeKey;
    m_nRunTimeMs = nTimeMs;
    DropOldest();
    return true;
}

bool CUndoHistory::Undo(CKurvexDoc& doc) {
    return CanUndo() && MoveTo(m_nCurrent - 1, doc);
}

bool CUndoHistory::Redo(CKurvexDoc& doc) {
    return CanRedo() && MoveTo(m_nCurrent + 1, doc);
}

void CUndoHistory::MarkSaved(const CKurvexDoc& doc) {
    std::string bytes;
    if (!Snapshot(doc, bytes)) {
        return;
    }
    m_nBytes -= m_strSaved.size();
    m_nBytes += bytes.size();
    m_strSaved = std::move(bytes);
    // A change after the save is a step of its own, so that undo can come back to the saved state.
    EndRun();
    DropOldest();
}

bool CUndoHistory::MoveTo(std::size_t index, CKurvexDoc& doc) {
    // The step crossed: from the current state back to index (undo) or on to it (redo).
    const bool bUndo = index < m_nCurrent;
    const CState& step = m_aStates[bUndo ? m_nCurrent : index];
    const CDisplay live = DisplayOf(doc);
    std::string message;
    if (!doc.ReadFromBytes(m_aStates[index].m_strBytes, message)) {
        return false;
    }
    if (!step.m_bDisplayChanged) {
        doc.m_bShowAll = live.m_bShowAll;
        doc.m_nCurrent = live.m_nCurrent;
    } else if (bUndo) {
        doc.m_bShowAll = step.m_displayBefore.m_bShowAll;
        doc.m_nCurrent = step.m_displayBefore.m_nCurrent;
    }
    m_nCurrent = index;
    m_display = DisplayOf(doc);
    doc.SetModifiedFlag(!SameState(m_aStates[index].m_strBytes, m_strSaved));
    EndRun();
    return true;
}

void CUndoHistory::DropOldest() {
    // The current state always stays; only steps that lead to it can go.
    while (m_nCurrent > 0 && (m_aStates.size() - 1 > MAX_STEPS || m_nBytes > MAX_BYTES)) {
        m_nBytes -= m_aStates.front().m_strBytes.size();
        m_aStates.pop_front();
        --m_nCurrent;
    }
    while (CanRedo() && m_nBytes > MAX_BYTES) {
        m_nBytes -= m_aStates.back().m_strBytes.size();
        m_aStates.pop_back();
    }
}
