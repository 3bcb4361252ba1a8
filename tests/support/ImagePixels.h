#pragma once

#include <QImage>

#include <cstdint>

#include "platform/RgbColor.h"

// The colour of one pixel of a picture as a document colour.
inline RgbColor PixelAt(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return MakeRgb(static_cast<std::uint32_t>(qRed(rgb)), static_cast<std::uint32_t>(qGreen(rgb)),
                   static_cast<std::uint32_t>(qBlue(rgb)));
}

// Black, or a grey dark enough to be ink: every channel below nBelow (a vector renderer's one-pixel
// line between two pixel rows comes out grey).
inline bool IsDark(RgbColor c, std::uint32_t nBelow = 160) {
    return RedOf(c) < nBelow && GreenOf(c) < nBelow && BlueOf(c) < nBelow;
}
