/*
 * Picks a Russian noun's form from the count's last two digits and joins it to the formatted
 * number.
 */
#include "platform/RussianPlural.h"

#include "platform/NumberText.h"

std::string_view RussianPlural(long long count, std::string_view one, std::string_view few,
                               std::string_view many) {
    // The remainder is taken before the sign is dropped, because the lowest long long has no
    // positive counterpart.
    const long long n = count < 0 ? -(count % 100) : count % 100;
    // Tested before the last digit: 112 ends in 2 but takes many.
    if (n >= 11 && n <= 14) {
        return many;
    }
    switch (n % 10) {
        case 1:
            return one;
        case 2:
        case 3:
        case 4:
            return few;
        default:
            return many;
    }
}

std::string CountOf(long long count, std::string_view one, std::string_view few, std::string_view many) {
    return FormatInt(count) + " " + std::string(RussianPlural(count, one, few, many));
}

std::string ByteCount(long long count) {
    return CountOf(count, "байт", "байта", "байт");
}
