#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/CompiledExpression.h"
#include "engine/Evaluator.h"

// What one text gives at one x, through the text evaluator and both ways of the compiled form.
// The three must agree bit for bit (and on failure); the text evaluator's answer is returned.
struct CEvaluation {
    bool m_bOk = false;
    double m_dValue = 0.0;
};

inline CEvaluation EvaluateEveryWay(const std::string& text, const std::string& variable, double x) {
    CEvaluation reference;
    reference.m_bOk = EvaluateExpression(x, text, reference.m_dValue, variable);

    const CCompiledExpression compiled(text, variable);
    CEvaluation single;
    single.m_bOk = compiled.Evaluate(x, single.m_dValue);
    double blockValue = 0.0;
    std::uint8_t blockOk = 2;
    compiled.EvaluateBlock(&x, 1, &blockValue, &blockOk);

    EXPECT_EQ(single.m_bOk, reference.m_bOk) << "compiled, one sample: \"" << text << "\" at " << x;
    EXPECT_EQ(blockOk, reference.m_bOk ? 1 : 0) << "compiled, block: \"" << text << "\" at " << x;
    if (reference.m_bOk && single.m_bOk && blockOk == 1) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(single.m_dValue),
                  std::bit_cast<std::uint64_t>(reference.m_dValue))
            << "\"" << text << "\" at " << x << ": " << single.m_dValue << " vs " << reference.m_dValue;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(blockValue), std::bit_cast<std::uint64_t>(reference.m_dValue))
            << "\"" << text << "\" at " << x << ": " << blockValue << " vs " << reference.m_dValue;
    }
    return reference;
}
