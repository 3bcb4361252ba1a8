#include "engine/Operators.h"

#include <algorithm>

#include "engine/OperatorRows.h"

std::ptrdiff_t FindTopLevelOperatorIn(std::string_view text, int& index) {
    for (int i = 0; i < OPERATOR_COUNT; ++i) {
        const std::string_view name = g_aOperators[static_cast<std::size_t>(i)];
        // Running counts of "(" and ")" from the start of the text up to the occurrence's first
        // character; each occurrence continues the count where the previous one stopped.
        std::ptrdiff_t opens = 0;
        std::ptrdiff_t closes = 0;
        std::size_t counted = 0;
        for (std::size_t pos = text.find(name); pos != std::string_view::npos; pos = text.find(name, pos + 1)) {
            const std::string_view segment = text.substr(counted, pos + 1 - counted);
            opens += std::count(segment.begin(), segment.end(), '(');
            closes += std::count(segment.begin(), segment.end(), ')');
            counted = pos + 1;
            if (opens == closes) {
                index = i;
                return static_cast<std::ptrdiff_t>(pos);
            }
        }
    }
    return -1;
}

int FindTopLevelOperator(std::string text, int& index) {
    return static_cast<int>(FindTopLevelOperatorIn(text, index));
}

bool ApplyOperator(int index, double a, double b, double& result) {
    bool failed = false;
    double value = 0.0;
    const bool known = rows::Dispatch(index, [&]<class Row>() { value = Row::Apply(a, b, failed); });
    if (!known || failed) {
        return false;
    }
    result = value;
    return true;
}
