#pragma once

// Where the scale bar sends the zoom its thumb and factor give: the window's one zoom routine,
// which writes it into the document, marks it modified, records the step and updates the views.
class CZoomTarget {
public:
    virtual ~CZoomTarget() = default;
    virtual void SetZoomFromScaleBar(double dZoom) = 0;
};
