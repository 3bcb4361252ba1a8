#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/CompiledExpression.h"
#include "engine/Evaluator.h"

// What one text gives at one x, through the text evaluator and both ways of the compiled form.
// The three must agree bit for bit (and on failure); the text evaluator's answer is returned.
struct Evaluation {
    bool ok = false;
    double value = 0.0;
};

inline Evaluation EvaluateEveryWay(const std::string& text, const std::string& variable, double x) {
    Evaluation reference;
    reference.ok = EvaluateExpression(x, text, reference.value, variable);

    const CCompiledExpression compiled(text, variable);
    Evaluation single;
    single.ok = compiled.Evaluate(x, single.value);
    double blockValue = 0.0;
    std::uint8_t blockOk = 2;
    compiled.EvaluateBlock(&x, 1, &blockValue, &blockOk);

    EXPECT_EQ(single.ok, reference.ok) << "compiled, one sample: \"" << text << "\" at " << x;
    EXPECT_EQ(blockOk, reference.ok ? 1 : 0) << "compiled, block: \"" << text << "\" at " << x;
    if (reference.ok && single.ok && blockOk == 1) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(single.value), std::bit_cast<std::uint64_t>(reference.value))
            << "\"" << text << "\" at " << x << ": " << single.value << " vs " << reference.value;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(blockValue), std::bit_cast<std::uint64_t>(reference.value))
            << "\"" << text << "\" at " << x << ": " << blockValue << " vs " << reference.value;
    }
    return reference;
}
