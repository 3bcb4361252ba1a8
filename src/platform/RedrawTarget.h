#pragma once

// A window that can be redrawn at once: everything invalidated, the background erased and the
// painting done before the call returns. The main window implements it for the document's display
// commands, which redraw directly instead of asking the views to update.
class CRedrawTarget {
public:
    virtual ~CRedrawTarget() = default;
    virtual void RedrawNow() = 0;
};
