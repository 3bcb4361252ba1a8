#pragma once

#include <string_view>

// Reads an option's value that must be a whole number from low to high: decimal digits with an
// optional minus sign, nothing else ("1e3", "96.0", " 5" and "+5" are refused). False when the text
// is not such a number or lies outside the range; value is then unchanged.
bool ParseWholeNumber(std::string_view text, long long low, long long high, long long& value);
