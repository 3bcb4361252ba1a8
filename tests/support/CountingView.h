#pragma once

#include "document/DocumentView.h"

// A view that counts how often the document told it of a change.
class CCountingView : public CDocumentView {
public:
    void OnUpdate() override { ++m_nUpdates; }
    int m_nUpdates = 0;
};
