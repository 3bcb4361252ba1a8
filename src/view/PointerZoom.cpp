/*
 * Turns a zoom step into a new zoom and a whole-pixel drag offset, working on each axis
 * separately. Zoom chooses the graph point to hold, reading it with GraphPointAt when a run
 * starts, and passes it to ZoomAbout, which clamps the zoom and has BestOffset search the offset
 * for x and for y. ZoomAt does the same for a single step and keeps nothing. Among these functions
 * only Zoom touches the object's state, and it recognises a continuing run by the caller handing
 * back exactly the zoom and offset it returned last.
 */
#include "view/PointerZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

double CPointerZoom::WheelZoomFactor(double angleDelta) {
    // A delta of 120 gives 2^(120/480), about 1.189, and -120 gives about 0.841; their product is
    // 1, so opposite turns cancel but for rounding.
    return std::exp2(angleDelta / (ANGLE_DELTA_PER_NOTCH * NOTCHES_PER_DOUBLING));
}

double CPointerZoom::ClampZoom(double zoom) {
    // Infinity is not caught here: a product that overflowed becomes MAX_ZOOM, and one that
    // underflowed to zero becomes MIN_ZOOM.
    if (std::isnan(zoom)) {
        return zoom;
    }
    return std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
}

CPoint CPointerZoom::CentrePixel(std::int32_t clientWidth, std::int32_t clientHeight) {
    return {clientWidth / 2, clientHeight / 2};
}

CGraphPoint CPointerZoom::GraphPointAt(const CZoomView& view, const CSheetPixels& pixels, double pixelX,
                                       double pixelY) {
    const CSheetMapping mapping =
        pixels.Mapping(view.m_nClientWidth, view.m_nClientHeight, view.m_dZoom, view.m_ptOffset);
    return {mapping.GraphX(pixels.LogicalX(pixelX)), mapping.GraphY(pixels.LogicalY(pixelY))};
}

void CPointerZoom::PixelOf(const CZoomView& view, const CSheetPixels& pixels, CGraphPoint point,
                           double& pixelX, double& pixelY) {
    const CSheetMapping mapping =
        pixels.Mapping(view.m_nClientWidth, view.m_nClientHeight, view.m_dZoom, view.m_ptOffset);
    const CSheetMapping::Lengths sheet = mapping.InDoubles();
    // The reverse path of GraphPointAt: graph to logical units by the zoom and the sheet's origin,
    // then to pixels, all in doubles.
    pixelX = pixels.PixelX(sheet.cx + point.x * view.m_dZoom);
    pixelY = pixels.PixelY(sheet.cy + point.y * view.m_dZoom);
}

namespace {

// The whole-pixel offset within limit that puts the graph coordinate g drawn at zoom nearest to the
// anchor's logical position; false when the offset had to stop at the limit short of it. logicalOf
// converts a pixel offset as the device context does; half is half the sheet (logical units).
template <typename LogicalOf>
bool BestOffset(double anchorLogical, double g, double zoom, double half, double unitsPerPixel, double limit,
                LogicalOf logicalOf, std::int32_t& offset) {
    // Solves half + offset * unitsPerPixel + g * zoom = anchorLogical. With anchor 500, g 2, zoom
    // 100, half 250 and 10 units per pixel, the offset is (500 - 200 - 250) / 10 = 5.
    const double wanted = (anchorLogical - g * zoom - half) / unitsPerPixel;
    if (std::isnan(wanted)) {
        return false;
    }
    // Also takes an infinite result, when g * zoom overflows. It must come before the casts below,
    // which need a value that fits 32 bits.
    if (std::fabs(wanted) > limit) {
        offset = static_cast<std::int32_t>(std::copysign(limit, wanted));
        return false;
    }
    double bestError = std::numeric_limits<double>::infinity();
    // The division assumes an exact scale, but logicalOf yields whole logical units, so the
    // neighbours are measured too: for 5.3 the candidates are 4, 5, 6 and 7.
    const double base = std::floor(wanted);
    for (double candidate = base - 1.0; candidate <= base + 2.0; candidate += 1.0) {
        // The limit passed in is a whole number, so base itself is never skipped and an offset is
        // found.
        if (std::fabs(candidate) > limit) {
            continue;
        }
        const auto pixelOffset = static_cast<std::int32_t>(candidate);
        const double error = std::fabs(half + logicalOf(pixelOffset) + g * zoom - anchorLogical);
        // On a tie the smaller offset stays, as the candidates ascend.
        if (error < bestError) {
            bestError = error;
            offset = pixelOffset;
        }
    }
    return true;
}

}  // namespace

CZoomResult CPointerZoom::ZoomAbout(const CZoomView& view, const CSheetPixels& pixels, double factor,
                                    CPoint anchor, CGraphPoint point) {
    const CZoomResult unchanged{view.m_dZoom, view.m_ptOffset, false, true};
    // Written as !(a > 0.0) so that NaN is refused along with zero and negative values.
    if (!(view.m_dZoom > 0.0) || !std::isfinite(view.m_dZoom) || !(factor > 0.0) || !std::isfinite(point.x) ||
        !std::isfinite(point.y)) {
        return unchanged;
    }
    const double zoom = ClampZoom(view.m_dZoom * factor);
    if (zoom == view.m_dZoom) {
        // A factor of one, or the end of the range: the offset is not snapped anew either.
        return unchanged;
    }
    const CSheetMapping mapping =
        pixels.Mapping(view.m_nClientWidth, view.m_nClientHeight, zoom, view.m_ptOffset);
    const CSheetMapping::Lengths sheet = mapping.InDoubles();
    // The limit in pixels: at 10 units per pixel 1e9 / 10 = 1e8, while at 0.1 the quotient 1e10 is
    // cut to INT32_MAX so the offset can be cast.
    const double limitX =
        std::floor(std::min(MAX_LOGICAL_OFFSET / pixels.UnitsPerPixelX(), double{INT32_MAX}));
    const double limitY =
        std::floor(std::min(MAX_LOGICAL_OFFSET / pixels.UnitsPerPixelY(), double{INT32_MAX}));
    // Starts from the old offset, which an axis keeps if BestOffset meets a NaN.
    CZoomResult result{zoom, view.m_ptOffset, false};
    const bool placedX = BestOffset(
        pixels.LogicalX(anchor.x), point.x, zoom, sheet.halfWidth, pixels.UnitsPerPixelX(), limitX,
        [&](std::int32_t px) {
            return static_cast<double>(pixels.DeviceToLogical(CPoint{px, 0}).x);
        },
        result.m_ptOffset.x);
    // The logical y of a pixel offset is its negative, scaled.
    const bool placedY = BestOffset(
        pixels.LogicalY(anchor.y), point.y, zoom, sheet.halfHeight, -pixels.UnitsPerPixelY(), limitY,
        [&](std::int32_t py) {
            return static_cast<double>(pixels.DeviceToLogical(CPoint{0, py}).y);
        },
        result.m_ptOffset.y);
    // Both axes have been placed by now, so one stopped at its limit does not keep the other from
    // following the anchor.
    result.m_bPointKept = placedX && placedY;
    result.m_bChanged = true;
    return result;
}

CZoomResult CPointerZoom::ZoomAt(const CZoomView& view, const CSheetPixels& pixels, double factor,
                                 CPoint anchor) {
    // The point is read afresh from the rounded offset, so over repeated calls the rounding of one
    // step feeds into the next.
    const CGraphPoint point = GraphPointAt(view, pixels, anchor.x, anchor.y);
    return ZoomAbout(view, pixels, factor, anchor, point);
}

CZoomResult CPointerZoom::Zoom(const CZoomView& view, const CSheetPixels& pixels, double factor,
                               CPoint anchor) {
    // Exact comparison is intended: a caller that stored the last result passes the same values
    // back. A resized client area or a changed pixel scale also starts a new run, since the held
    // point was read under the old ones.
    const bool sameRun = m_bHeld && anchor == m_ptAnchor && view.m_dZoom == m_last.m_dZoom &&
                         view.m_ptOffset == m_last.m_ptOffset && view.m_nClientWidth == m_nClientWidth &&
                         view.m_nClientHeight == m_nClientHeight &&
                         pixels.UnitsPerPixelX() == m_dUnitsPerPixelX &&
                         pixels.UnitsPerPixelY() == m_dUnitsPerPixelY;
    if (!sameRun) {
        m_held = GraphPointAt(view, pixels, anchor.x, anchor.y);
        m_ptAnchor = anchor;
        m_nClientWidth = view.m_nClientWidth;
        m_nClientHeight = view.m_nClientHeight;
        m_dUnitsPerPixelX = pixels.UnitsPerPixelX();
        m_dUnitsPerPixelY = pixels.UnitsPerPixelY();
    }
    // Stored even when nothing changed, so further notches at the end of the range continue the
    // run, and zooming back still aims at the same held point.
    m_last = ZoomAbout(view, pixels, factor, anchor, m_held);
    m_bHeld = true;
    return m_last;
}
