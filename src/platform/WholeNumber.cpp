#include "platform/WholeNumber.h"

bool ParseWholeNumber(std::string_view text, long long low, long long high, long long& value) {
    const bool bNegative = !text.empty() && text.front() == '-';
    const std::string_view digits = bNegative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 18) {
        return false;  // eighteen digits fit a long long; longer numbers are out of every range we use
    }
    long long number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    if (bNegative) {
        number = -number;
    }
    if (number < low || number > high) {
        return false;
    }
    value = number;
    return true;
}
