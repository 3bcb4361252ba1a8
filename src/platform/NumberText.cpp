/*
 * Turns numbers into text and back through std::from_chars and std::to_chars, which take no notice
 * of the process locale. LeadingNumberLength is the one scanner: ReadLeadingNumber converts just
 * the stretch it accepts, and ParseDouble also demands that this stretch be the whole text. The
 * formatters of doubles deal with infinities and NaN first, then write into a stack buffer. The
 * last two functions start from FormatFixed's text and choose another form when that text loses
 * too much.
 */
#include "platform/NumberText.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/AsciiText.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// NaN is tested first: it compares false with 0 and would otherwise come out as "inf".
std::string NonFinite(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value < 0 ? "-inf" : "inf";
}

// The C locale, for the rare conversions that std::from_chars leaves to strtod.
locale_t CLocale() {
    // Made once, on first use, and kept until the process ends, so no caller frees it.
    static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return s_locale;
}

}  // namespace

std::size_t LeadingNumberLength(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsAsciiBlank(text[pos])) {
        ++pos;
    }
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "." and "-" give 0.
    std::size_t digits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos, ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos, ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    // The exponent is taken only when a digit follows the mark and its sign: "2e5" has length 3,
    // but "2e+" has length 1 and reads as 2.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && IsDigit(text[exponent])) {
            while (exponent < text.size() && IsDigit(text[exponent])) {
                ++exponent;
            }
            pos = exponent;
        }
    }
    return pos;
}

double ReadLeadingNumber(std::string_view text) {
    const std::size_t length = LeadingNumberLength(text);
    if (length == 0) {
        return 0.0;
    }
    std::string_view number = text.substr(0, length);
    // This loop needs no check for an empty view, since a length other than 0 means a digit
    // follows the blanks.
    while (IsAsciiBlank(number.front())) {
        number.remove_prefix(1);
    }
    // std::from_chars refuses a leading plus, so either sign is taken off here and the minus
    // applied at the end; "-0" thus gives negative zero.
    const bool negative = number.front() == '-';
    if (number.front() == '+' || number.front() == '-') {
        number.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range || end != number.data() + number.size()) {
        // Overflow to infinity and underflow to zero or a subnormal: strtod knows what to give.
        const std::string copy(number);
        // strtod_l needs a terminating zero, which a string_view does not promise, hence the copy.
        value = strtod_l(copy.c_str(), nullptr, CLocale());
    }
    return negative ? -value : value;
}

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    // The largest double takes a sign, 309 digits and a point, so up to 89 decimals fit whatever
    // the value.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string FormatInt(long long value) {
    // The longest long long has 19 digits and a sign.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatHex(std::uint32_t value) {
    char buffer[12];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    std::string text(buffer, result.ptr);
    // std::to_chars writes hexadecimal letters in lower case: 255 arrives as "ff" and leaves as
    // "FF".
    for (char& c : text) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string FormatSignificant(double value, int digits) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    char buffer[64];
    // The general format drops trailing zeros: with three digits 0.5 stays "0.5" and 1234567
    // becomes "1.23e+06".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

std::string FormatRoundTrip(double value) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// On false, value is left as it was.
bool ParseDouble(std::string_view text, double& value) {
    if (text == "inf" || text == "+inf") {
        value = HUGE_VAL;
        return true;
    }
    if (text == "-inf") {
        value = -HUGE_VAL;
        return true;
    }
    if (text == "nan") {
        value = std::nan("");
        return true;
    }
    // Two cases pass the length test and need their own: an empty text, whose length 0 equals its
    // size, and leading blanks, which the scanner counts as part of the number.
    if (LeadingNumberLength(text) != text.size() || text.empty() || IsAsciiBlank(text.front())) {
        return false;
    }
    value = ReadLeadingNumber(text);
    return true;
}

std::string FormatFixedOrExact(double value, int decimals) {
    std::string text = FormatFixed(value, decimals);
    double back = 0.0;
    // Non-finite values leave here with FormatFixed's word; a NaN never equals itself, so the
    // comparison alone would not let it through.
    if (!std::isfinite(value) || (ParseDouble(text, back) && back == value)) {
        return text;
    }
    // The longest shortest text: a subnormal's 324 decimals, or the 309 digits of the largest double.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string FormatFixedOrSignificant(double value, int decimals) {
    std::string text = FormatFixed(value, decimals);
    if (value == 0.0 || !std::isfinite(value) || text.find_first_of("123456789") != std::string::npos) {
        return text;
    }
    // Rounded to three digits first, so that 0.000999999 counts as 1.00e-03.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 2);
    const std::string_view scientific(buffer, result.ptr);
    int exponent = 0;
    const std::size_t mark = scientific.find('e');
    const char* first = scientific.data() + mark + 1;
    std::from_chars(first + (*first == '+' ? 1 : 0), scientific.data() + scientific.size(), exponent);
    // The third significant digit stands at decimal place 2 - exponent. For 0.004 with two
    // decimals, "0.00" is replaced: the scientific text is "4.00e-03", the exponent -3, and five
    // decimals give "0.00400".
    if (exponent >= -4) {
        return FormatFixed(value, 2 - exponent);
    }
    return std::string(scientific);
}
