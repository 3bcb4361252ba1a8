#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reading and writing numbers the same way under every process locale: a Russian locale makes the
// C library's strtod and printf use a decimal comma, and our texts and files always use a point.

// The number a text begins with, as the C run-time's conversion reads it: optional leading white
// space, an optional sign, decimal digits with an optional point and fraction, an optional exponent.
// Reading stops at the first character that does not fit; a text without a leading number gives 0.
// No hexadecimal forms and no "inf" or "nan" words.
double ReadLeadingNumber(std::string_view text);

// Length of the leading number that ReadLeadingNumber would read (white space and sign included),
// 0 when the text does not begin with one.
std::size_t LeadingNumberLength(std::string_view text);

// "%.<decimals>f"
std::string FormatFixed(double value, int decimals);
// "%d"
std::string FormatInt(long long value);
// "%X" of an unsigned value
std::string FormatHex(std::uint32_t value);
// "%.<digits>g"; non-finite values as "nan", "inf", "-inf"
std::string FormatSignificant(double value, int digits);
// The shortest text that reads back as exactly the same double; non-finite values as "nan", "inf", "-inf".
std::string FormatRoundTrip(double value);
// Parses a whole text as a double (a point as decimal mark, an optional exponent, also "inf", "-inf"
// and "nan"); false unless every character was used.
bool ParseDouble(std::string_view text, double& value);
// "%.<decimals>f" where that text reads back as exactly the same double; otherwise the shortest text
// in positional notation (no exponent) that does: 0.1 with six decimals is "0.100000", 1/3 is
// "0.3333333333333333", 2.5e-7 is "0.00000025". Non-finite values as "nan", "inf", "-inf".
std::string FormatFixedOrExact(double value, int decimals);
// "%.<decimals>f", except where that shows a value other than zero as zero (no digit but 0): such a
// value is shown with three significant digits, as "%#.3g" writes them: positional down to 0.0001
// ("0.00400", "-0.000340"), with an exponent below it ("3.40e-07"). Everything "%.<decimals>f"
// shows as not zero is its text exactly.
std::string FormatFixedOrSignificant(double value, int decimals);
