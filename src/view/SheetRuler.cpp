/*
 * Draws the ruler's ticks and numbers along both axes. Draw refuses zooms that give no whole
 * units, picks one label spacing for both directions and runs a pass along each. A pass walks the
 * whole numbers across the sheet but jumps over those that share a logical position, so a tiny
 * zoom costs about one tick per position instead of one per number.
 */
#include "view/SheetRuler.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"
#include "view/SheetCanvas.h"
#include "view/SheetMapping.h"

namespace {

// The first whole number after i (counting upward) whose position differs from position(i), or the
// first one past limit: doubling steps, then halving. Positions only grow with i.
template <class Position>
double NextPosition(double i, double limit, Position position) {
    // With positions trunc(i / 4) and i = 4, the steps try 5, 6 and 8; 8 differs, and halving
    // between 6 and 8 rejects 7 and returns 8. Doubling also gets past magnitudes where i + 1
    // rounds back to i.
    const double here = position(i);
    double step = 1.0;
    double lo = i;
    double hi = i + step;
    while (hi <= limit && position(hi) == here) {
        lo = hi;
        step *= 2.0;
        hi = i + step;
    }
    // The limit was passed without a change, so the result lies beyond it and ends the caller's
    // loop.
    if (position(hi) == here) {
        return hi;
    }
    for (;;) {
        const double mid = lo + std::floor((hi - lo) / 2.0);
        if (mid <= lo || mid >= hi) {
            return hi;
        }
        (position(mid) == here ? lo : hi) = mid;
    }
}

}  // namespace

// Labels stand at most about 40 mark units apart, but never closer than one whole number: on the
// inch sheet zoom 10 gives 4, while zoom 100 gives 0.4, truncated to 0 and raised to 1.
double CSheetRuler::LabelSpacing(double zoom, double markUnit) {
    const double spacing = std::trunc(40.0 * markUnit / zoom);
    return spacing == 0.0 ? 1.0 : spacing;
}

std::string CSheetRuler::LabelText(double unit) {
    // Below this bound the value fits long long, so the cast is defined.
    if (std::fabs(unit) < 9.2e18) {
        return FormatInt(static_cast<long long>(unit));
    }
    return FormatFixed(unit, 0);
}

void CSheetRuler::Draw(CSheetCanvas& canvas, const CSheetMapping& mapping) {
    const double zoom = mapping.Zoom();
    if (!(zoom > 0.0) || !std::isfinite(zoom)) {
        return;  // no whole units to mark
    }
    const double spacing = LabelSpacing(zoom, mapping.MarkUnit());
    DrawAlongX(canvas, mapping, spacing);
    DrawAlongY(canvas, mapping, spacing);
}

void CSheetRuler::DrawAlongX(CSheetCanvas& canvas, const CSheetMapping& mapping, double spacing) {
    const double zoom = mapping.Zoom();
    const double u = mapping.MarkUnit();
    const auto [w, h, halfWidth, halfHeight, ox, oy, cx, cy] = mapping.InDoubles();
    // The range overshoots the sheet slightly at both ends: with w = 1000, cx = 500 and zoom 100
    // it runs from -7 to 6, at positions -200 to 1100.
    const double first = -std::trunc(cx / zoom) - 2.0;
    const double last = first + std::trunc(w / zoom) + 3.0;
    if (!std::isfinite(first) || !std::isfinite(last)) {
        return;
    }
    const auto tickX = [halfWidth = halfWidth, ox = ox, zoom](double i) {
        return std::trunc(halfWidth + i * zoom + ox);
    };
    const double labelY = std::trunc(halfHeight - 5.0 * u + oy);
    for (double i = first; i <= last;) {
        const double x = tickX(i);
        // Every whole number from i up to (not including) next lands on x.
        const double next = NextPosition(i, last, tickX);
        // The first multiple of the spacing not below i: for spacing 4 and i = -7 it is -4. The
        // correction below covers rounding in the product.
        double label = std::ceil(i / spacing) * spacing;
        if (label < i) {
            label += spacing;
        }
        // The tick is long if any number merged into it carries a label, not just i itself.
        const bool labelled = label < next && label <= last;
        const double j = labelled ? 3.0 : 1.0;
        canvas.MoveTo(x, std::trunc(halfHeight - j * u + oy));
        canvas.LineTo(x, std::trunc(halfHeight + j * u + oy));
        for (; label < next && label <= last; label += spacing) {
            canvas.Text(x, labelY, LabelText(label));
            // At huge magnitudes adding the spacing no longer changes the label, and the loop
            // would not end.
            if (label + spacing == label) {
                break;
            }
        }
        i = next;
    }
}

void CSheetRuler::DrawAlongY(CSheetCanvas& canvas, const CSheetMapping& mapping, double spacing) {
    const double zoom = mapping.Zoom();
    const double u = mapping.MarkUnit();
    const auto [w, h, halfWidth, halfHeight, ox, oy, cx, cy] = mapping.InDoubles();
    // (-H)/2, the positive half-height truncated toward zero, is -(H/2)
    const double first = std::trunc((-halfHeight - oy) / zoom) + 1.0;
    // Runs downward from just above the top edge: with h = -500, oy = 0 and zoom 100, from 3 to
    // -4.
    const double last = first - std::trunc(-h / zoom) - 2.0;
    if (!std::isfinite(first) || !std::isfinite(last)) {
        return;
    }
    const auto tickY = [cy = cy, zoom](double i) { return std::trunc(cy + i * zoom); };
    // Counting downward: the same search on the negated numbers.
    const auto tickYDownward = [&](double k) { return tickY(-k); };
    const double labelX = std::trunc(cx + 5.0 * u);
    for (double i = first; i >= last;) {
        const double y = tickY(i);
        // Every whole number from i down to (not including) next lands on y.
        const double next = -NextPosition(-i, -last, tickYDownward);
        double label = std::floor(i / spacing) * spacing;
        if (label > i) {
            label -= spacing;
        }
        const bool labelled = label > next && label >= last;
        const double j = labelled ? 3.0 : 1.0;
        canvas.MoveTo(std::trunc(halfWidth - j * u + ox), y);
        canvas.LineTo(std::trunc(halfWidth + j * u + ox), y);
        for (; label > next && label >= last; label -= spacing) {
            // Zero is left out here because the pass along x already labels it.
            if (label != 0.0) {
                canvas.Text(labelX, std::trunc(halfHeight + label * zoom + oy), LabelText(label));
            }
            if (label - spacing == label) {
                break;
            }
        }
        i = next;
    }
}
