#include "document/UndoHistory.h"

#include "document/KurvexDoc.h"

namespace {

// The file bytes of doc; false only for a string that no length prefix can hold.
bool Snapshot(const CKurvexDoc& doc, std::string& bytes) {
    std::string message;
    return doc.WriteToBytes(bytes, message);
}

}  // namespace

void CUndoHistory::Reset(const CKurvexDoc& doc) {
    m_aStates.clear();
    m_nCurrent = 0;
    m_strSaved.clear();
    m_nBytes = 0;
    EndRun();
    std::string bytes;
    if (!Snapshot(doc, bytes)) {
        return;
    }
    m_strSaved = bytes;
    m_nBytes = 2 * bytes.size();
    m_aStates.push_back(std::move(bytes));
}

bool CUndoHistory::Commit(const CKurvexDoc& doc, std::uint32_t nMergeKey, std::int64_t nTimeMs) {
    std::string bytes;
    if (!Snapshot(doc, bytes)) {
        return false;
    }
    if (m_aStates.empty()) {
        // Reset could not take the state before: this one is the first the history knows.
        m_nBytes += bytes.size();
        m_aStates.push_back(std::move(bytes));
        m_nCurrent = 0;
        EndRun();
        return false;
    }
    const std::int64_t pause = nTimeMs - m_nRunTimeMs;
    const bool merge = m_bRunOpen && nMergeKey != NO_MERGE && nMergeKey == m_nRunKey && pause >= 0 &&
                       pause <= MERGE_PAUSE_MS;
    if (bytes == m_aStates[m_nCurrent]) {
        // Nothing stored changed; a run stays open so that its next change still joins it.
        if (merge) {
            m_nRunTimeMs = nTimeMs;
        }
        return false;
    }
    while (CanRedo()) {
        m_nBytes -= m_aStates.back().size();
        m_aStates.pop_back();
    }
    if (merge) {
        m_nBytes -= m_aStates[m_nCurrent].size();
        m_nBytes += bytes.size();
        m_aStates[m_nCurrent] = std::move(bytes);
        if (m_aStates[m_nCurrent] == m_aStates[m_nCurrent - 1]) {
            // The run came back to where it started: no step is left.
            m_nBytes -= m_aStates[m_nCurrent].size();
            m_aStates.pop_back();
            --m_nCurrent;
            EndRun();
            return true;
        }
    } else {
        m_nBytes += bytes.size();
        m_aStates.push_back(std::move(bytes));
        ++m_nCurrent;
    }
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
    std::string message;
    if (!doc.ReadFromBytes(m_aStates[index], message)) {
        return false;
    }
    m_nCurrent = index;
    doc.SetModifiedFlag(m_aStates[index] != m_strSaved);
    EndRun();
    return true;
}

void CUndoHistory::DropOldest() {
    // The current state always stays; only steps that lead to it can go.
    while (m_nCurrent > 0 && (m_aStates.size() - 1 > MAX_STEPS || m_nBytes > MAX_BYTES)) {
        m_nBytes -= m_aStates.front().size();
        m_aStates.pop_front();
        --m_nCurrent;
    }
    while (CanRedo() && m_nBytes > MAX_BYTES) {
        m_nBytes -= m_aStates.back().size();
        m_aStates.pop_back();
    }
}
