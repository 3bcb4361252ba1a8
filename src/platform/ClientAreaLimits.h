#pragma once

#include <cstdint>

// The client areas that a drawing outside a window may ask for (kurvex --export, kurvex-cli trace):
// up to MAX_CLIENT_SIDE device pixels a side at 1 to MAX_CLIENT_DPI pixels an inch. A side of
// 16,384 pixels at 1 dpi is 1,638,400 logical units, far inside 32 bits; a PNG of the largest
// area is 1 GiB of pixels, the most an export should ask of memory.
inline constexpr std::int32_t MAX_CLIENT_SIDE = 16384;
inline constexpr std::int32_t MAX_CLIENT_DPI = 9600;
