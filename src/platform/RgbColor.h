#pragma once

#include <cstdint>

// A colour as documents store it: red in bits 0-7, green in bits 8-15, blue in bits 16-23, the top
// byte zero.
using RgbColor = std::uint32_t;

constexpr RgbColor MakeRgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr std::uint32_t RedOf(RgbColor color) {
    return color & 0xFF;
}
constexpr std::uint32_t GreenOf(RgbColor color) {
    return (color >> 8) & 0xFF;
}
constexpr std::uint32_t BlueOf(RgbColor color) {
    return (color >> 16) & 0xFF;
}
