/*
 * Formats a double as a JSON value, special cases first.
 */
#include "platform/JsonNumber.h"

#include <cmath>

#include "platform/NumberText.h"

std::string JsonNumber(double value) {
    // Negative zero compares equal to 0.0, so signbit must tell them apart.
    if (value == 0.0 && std::signbit(value)) {
        return "-0.0";
    }
    if (!std::isfinite(value)) {
        return '"' + FormatRoundTrip(value) + '"';
    }
    return FormatRoundTrip(value);
}
