#pragma once

#include "document/ScaleBarState.h"

// The scale bar as the document sees it. New and Open hand it the state for the document's zoom;
// the bar sets its factor and label and moves its slider (redrawn), and leaves the position it last
// processed alone, so that a following notification for the same position is still ignored.
class CScaleBarLink {
public:
    virtual ~CScaleBarLink() = default;
    virtual void SetScaleBarState(const CScaleBarState& state) = 0;
};
