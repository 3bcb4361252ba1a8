#pragma once

#include <cstdint>

// What changed in the document, as the one who changed it says.
struct CDocumentChange {
    enum EKind {
        REPLACED,  // New or Open: another document (a fresh undo history, the scale bar from the zoom)
        SAVED,     // written to its file: this is the saved state now
        EDITED,    // the stored state changed on the user's behalf: a step of undo
        DISPLAY,   // only what is shown changed (all graphs or one, the current graph), or nothing
    };
    EKind m_nKind = EDITED;
    // EDITED: changes with the same key close together make one undo step (0: a step of its own).
    std::uint32_t m_nMergeKey = 0;
};

// A view of the document: told of every change through the document's UpdateAllViews. The sheet
// widget rewrites its status panes and redraws; the undo history records or resets; the scale bar
// follows the zoom; the main window follows with its title, the modified mark and its commands.
class CDocumentView {
public:
    virtual ~CDocumentView() = default;
    virtual void OnUpdate(const CDocumentChange& change) = 0;
};
