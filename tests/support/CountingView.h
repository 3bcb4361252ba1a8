#pragma once

#include <vector>

#include "document/DocumentView.h"

// A view that counts how often the document told it of a change, and keeps what each change was.
class CCountingView : public CDocumentView {
public:
    void OnUpdate(const CDocumentChange& change) override {
        ++m_nUpdates;
        m_aChanges.push_back(change.m_nKind);
    }
    // Whether every change it was told of was of kind nKind.
    bool AllWere(CDocumentChange::EKind nKind) const {
        for (const CDocumentChange::EKind nSeen : m_aChanges) {
            if (nSeen != nKind) {
                return false;
            }
        }
        return true;
    }
    int m_nUpdates = 0;
    std::vector<CDocumentChange::EKind> m_aChanges;
};
