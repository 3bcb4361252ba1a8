#pragma once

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

inline CPoint DeviceToLogical(CPoint device, MapMode mode, double pixelsPerInchX, double pixelsPerInchY) {
    if (mode == MapMode::Pixels) {
        return device;
    }
    const double units = LogicalUnitsPerInch(mode);
    return {static_cast<std::int32_t>(std::lround(device.x * units / pixelsPerInchX)),
            static_cast<std::int32_t>(std::lround(-device.y * units / pixelsPerInchY))};
}
