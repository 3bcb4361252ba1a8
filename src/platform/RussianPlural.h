#pragma once

#include <string>
#include <string_view>

// The form of a Russian noun that goes with a count: one for 1, 21, 101 ("1 байт"), few for 2 to 4,
// 22 to 24 ("43 байта"), many for the rest and the teens ("5 байт", "12 байт").
std::string_view RussianPlural(long long count, std::string_view one, std::string_view few,
                               std::string_view many);

// The count and its noun: CountOf(43, "байт", "байта", "байт") is "43 байта".
std::string CountOf(long long count, std::string_view one, std::string_view few, std::string_view many);

// "N байт" in the right form, the count most of our messages give.
std::string ByteCount(long long count);
