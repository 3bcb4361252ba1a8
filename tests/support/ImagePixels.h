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
