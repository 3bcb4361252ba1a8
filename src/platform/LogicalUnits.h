#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/DeviceContext.h"

// The device-to-logical conversion that every device context shares: 100 logical units per inch
// in inch mode, 254 in centimetre mode, y turned upward; results rounded to the nearest unit
// (halves away from zero). pixelsPerInch is the device's resolution in that direction.
inline double LogicalUnitsPerInch(MapMode mode) {
    switch (mode) {
        case MapMode::Inches:
            return 100.0;
        case MapMode::Centimetres:
            return 254.0;
        case MapMode::Pixels:
            break;
    }
    return 0.0;
}

// The nearest logical unit, halves away from zero; a value beyond 32 bits (a huge device
// coordinate at a coarse resolution) stops at the nearest end of the range instead of wrapping.
inline std::int32_t RoundToLogical(double value) {
    const double rounded = std::round(value);
    if (!(rounded > static_cast<double>(INT32_MIN))) {
        return INT32_MIN;
    }
    if (rounded >= static_cast<double>(INT32_MAX)) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(rounded);
}

inline CPoint DeviceToLogical(CPoint device, MapMode mode, double pixelsPerInchX, double pixelsPerInchY) {
    if (mode == MapMode::Pixels) {
        return device;
    }
    const double units = LogicalUnitsPerInch(mode);
    return {RoundToLogical(static_cast<double>(device.x) * units / pixelsPerInchX),
            RoundToLogical(-static_cast<double>(device.y) * units / pixelsPerInchY)};
}
