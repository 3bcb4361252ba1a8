#pragma once

// A view of the document: told of every change through the document's UpdateAllViews. The sheet
// widget rewrites its status panes and redraws; the main window follows with its title, the
// modified mark and the state of its commands.
class CDocumentView {
public:
    virtual ~CDocumentView() = default;
    virtual void OnUpdate() = 0;
};
