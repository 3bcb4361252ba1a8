/*
 * Converts between the sheet's zoom and a slider position with a power-of-two factor, keeping zoom
 * = position × factor up to the truncation of the position. One usability test guards both
 * directions: a refused zoom falls back to the new-document state, and a slider step is taken only
 * if its zooms stay usable. Nothing is stored between calls.
 */
#include "document/ScaleBarState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/NumberText.h"

bool IsUsableZoom(double zoom) {
    return std::isnormal(zoom) && zoom > 0.0;
}

std::string DescribeUnusableZoom(double zoom) {
    const std::string value = "масштаб " + FormatRoundTrip(zoom);
    if (!std::isfinite(zoom)) {
        return value + " не является конечным числом";
    }
    // NaN and infinities have already returned, so this catches zero and negatives, leaving only
    // positive subnormals for the last test.
    if (!(zoom > 0.0)) {
        return value + " не является положительным числом";
    }
    if (!std::isnormal(zoom)) {
        return value + " слишком мал: наименьший масштаб " +
               FormatRoundTrip(std::numeric_limits<double>::min());
    }
    return {};
}

CScaleBarState NewScaleBarState() {
    return CScaleBarState{};
}

CScaleBarState ScaleBarStateForZoom(double zoom) {
    if (!IsUsableZoom(zoom)) {
        return NewScaleBarState();
    }
    const double ln2 = std::log(2.0);
    double factor = 0.0;
    if (zoom >= 1.0) {
        // Truncation is toward zero: zoom 300 gives k = 2, factor 4, position 75; zoom 30 gives k
        // = 0, factor 1, position 30.
        const double k = std::trunc(std::log(zoom / 100.0) / ln2) + 1.0;
        factor = std::ldexp(1.0, static_cast<int>(k));
    } else {
        // (1 / z) × 100 overflows for the smallest zooms; the sum of logarithms does not.
        const double scaled = (1.0 / zoom) * 100.0;
        const double logScaled = std::isfinite(scaled) ? std::log(scaled) : std::log(100.0) - std::log(zoom);
        // Zoom 0.3 gives log2(333.3) = 8.38, so k = 7, factor 1/128 and position 38.
        const double k = std::trunc(logScaled / ln2) - 1.0;
        // 2^-k directly: 2^k itself overflows for the smallest zooms.
        factor = std::ldexp(1.0, -static_cast<int>(k));
    }
    CScaleBarState state;
    state.m_dFactor = factor;
    state.m_strLabel = FormatFixed(factor, 3);
    // Rounding in the logarithm could put a zoom just below a power of two one step off; the slider
    // has no positions outside 1 to 100.
    const double position = std::clamp(std::trunc(zoom / factor), 1.0, 100.0);
    state.m_nPosition = static_cast<std::int32_t>(position);
    return state;
}

CScaleBarStep ScaleBarStep(std::int32_t nPosition, double dFactor) {
    constexpr std::int32_t FIRST_POSITION = 1;
    constexpr std::int32_t LAST_POSITION = 100;
    CScaleBarStep step{nPosition, dFactor, false};
    // Both end steps keep the zoom: 4 × f/4 equals 1 × f, and 50 × 2f equals 100 × f.
    if (nPosition == FIRST_POSITION && IsUsableZoom(dFactor / 4.0)) {
        step = {4, dFactor / 4.0, true};
    } else if (nPosition == LAST_POSITION && IsUsableZoom(dFactor * 2.0 * LAST_POSITION)) {
        step = {50, dFactor * 2.0, true};
    }
    // With factor 1e307, position 50 overflows and drops to 17.
    while (step.m_nPosition > FIRST_POSITION && !IsUsableZoom(step.m_nPosition * step.m_dFactor)) {
        --step.m_nPosition;
    }
    return step;
}
