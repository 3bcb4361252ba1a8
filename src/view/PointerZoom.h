#pragma once

#include <cstdint>

#include "platform/DeviceContext.h"
#include "view/SheetPixels.h"

// Zooming the sheet about a pixel: the wheel at the pointer, the keys about the centre. The graph
// point under the anchor pixel stays under it; the drag offset, stored in whole pixels, takes the
// nearest value that keeps it there.

// What a zoom step starts from: the document's zoom and drag offset, and the sheet in the window.
struct CZoomView {
    double m_dZoom = 100.0;
    CPoint m_ptOffset{};  // the document's m_nOffsetX, m_nOffsetY
    std::int32_t m_nClientWidth = 0;
    std::int32_t m_nClientHeight = 0;
};

// The zoom and drag offset after a step. m_bChanged is false when the step changes neither (a factor
// of one, the zoom at the end of its range, or an input that is not a zoom or a factor); the zoom
// changes whenever anything does. m_bPointKept is false when
// the offset that would keep the point is beyond MAX_LOGICAL_OFFSET: the step still zooms, with the
// offset stopped at that limit, so the sheet slides instead of the offset wrapping.
struct CZoomResult {
    double m_dZoom = 100.0;
    CPoint m_ptOffset{};
    bool m_bChanged = false;
    bool m_bPointKept = false;
};

struct CGraphPoint {
    double x = 0.0;
    double y = 0.0;
};

class CPointerZoom {
public:
    // The range the zoom is kept in: far inside the normal doubles, so that the scale bar's factor
    // for any zoom of the range, its slider positions times that factor, and one more push against
    // either end all stay finite, positive and normal.
    static constexpr double MIN_ZOOM = 1e-300;
    static constexpr double MAX_ZOOM = 1e300;
    // One notch of a mouse wheel: 120 units of angle delta, a factor of 2^(1/4).
    static constexpr double ANGLE_DELTA_PER_NOTCH = 120.0;
    static constexpr double NOTCHES_PER_DOUBLING = 4.0;
    // The largest drag offset a step writes, in logical units; keeps the converted offset, and the
    // origin with half the sheet added, inside 32 bits.
    static constexpr double MAX_LOGICAL_OFFSET = 1.0e9;

    // The zoom factor of a wheel turn (or of Ctrl+"+" with 120 and Ctrl+"-" with -120): 2^(1/4) per
    // 120 units, any other delta in proportion (a trackpad's pixel delta is passed the same way).
    static double WheelZoomFactor(double angleDelta);

    // zoom kept inside MIN_ZOOM to MAX_ZOOM; a value that is not a number stays not a number.
    static double ClampZoom(double zoom);

    // The centre pixel of a client area, the anchor of the keyboard's zoom.
    static CPoint CentrePixel(std::int32_t clientWidth, std::int32_t clientHeight);

    // The graph point drawn at a pixel position, and the pixel position where a graph point is drawn
    // (before the drawing's truncation to whole logical units).
    static CGraphPoint GraphPointAt(const CZoomView& view, const CSheetPixels& pixels, double pixelX,
                                    double pixelY);
    static void PixelOf(const CZoomView& view, const CSheetPixels& pixels, CGraphPoint point, double& pixelX,
                        double& pixelY);

    // Multiplies the zoom by factor (kept in range) and chooses the whole-pixel offset that puts
    // point nearest to anchor.
    static CZoomResult ZoomAbout(const CZoomView& view, const CSheetPixels& pixels, double factor,
                                 CPoint anchor, CGraphPoint point);
    // The same for the graph point now under anchor.
    static CZoomResult ZoomAt(const CZoomView& view, const CSheetPixels& pixels, double factor,
                              CPoint anchor);

    // A run of steps at one pointer position: each step keeps the graph point that was under the
    // pointer when the run began, so the whole-pixel offsets do not let it wander notch by notch.
    // The run ends by itself when the pointer moves or the zoom or offset change by other means.
    CZoomResult Zoom(const CZoomView& view, const CSheetPixels& pixels, double factor, CPoint anchor);
    void EndRun() { m_bHeld = false; }

private:
    bool m_bHeld = false;
    CPoint m_ptAnchor{};
    CGraphPoint m_held{};
    CZoomResult m_last{};
    std::int32_t m_nClientWidth = 0;
    std::int32_t m_nClientHeight = 0;
    double m_dUnitsPerPixelX = 0.0;
    double m_dUnitsPerPixelY = 0.0;
};
