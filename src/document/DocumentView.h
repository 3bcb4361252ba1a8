#pragma once

// A view of the document: told by the document's UpdateAllViews() that the document has changed,
// whereupon it refreshes what it shows (the sheet's status panes, the drawing).
class CDocumentView {
public:
    virtual ~CDocumentView() = default;
    virtual void OnUpdate() = 0;
};
