#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An expression text split once into a program for a small stack machine that works on blocks of
// samples. Gives, bit for bit, what EvaluateExpression gives for the same text, variable and x: the
// same values (NaN and infinities included) and the same failures, on every text, well formed or
// not. Parts without the variable are computed once when compiling; "x^2" is x*x as in the text
// evaluator. Safe to use from several threads at once.
class CCompiledExpression {
public:
    // The empty text: 0 for every x, as the text evaluator reads it.
    CCompiledExpression();
    CCompiledExpression(std::string_view text, std::string_view variable);

    const std::string& Text() const { return m_strText; }
    const std::string& Variable() const { return m_strVariable; }

    // The value at x; false where EvaluateExpression would return false (result is then not written).
    bool Evaluate(double x, double& result) const;

    // Evaluates xs[0, count) into results; ok[i] becomes 1 where EvaluateExpression would succeed
    // and 0 where it would fail (results[i] is then meaningless).
    void EvaluateBlock(const double* xs, std::size_t count, double* results, std::uint8_t* ok) const;

    // Samples per pass of the machine; any count is accepted, this is only how it is cut up.
    static constexpr std::size_t BLOCK = 256;

private:
    struct COperand {
        enum class Kind : std::uint8_t { VARIABLE, CONSTANT, SLOT } m_nKind;
        std::uint32_t m_nSlot;
        double m_dConstant;
    };
    struct CInstruction;
    using Kernel = void (*)(const CInstruction&, const double* a, const double* b, double* out,
                            std::uint8_t* failed, std::size_t count);
    struct CInstruction {
        Kernel m_pKernel;
        COperand m_operandA;
        COperand m_operandB;
        std::uint32_t m_nOut;  // a slot, or RESULT
        bool m_bEvenRoot;      // "^" with a constant exponent: a base that is not >= 0 fails
    };
    static constexpr std::uint32_t RESULT = UINT32_MAX;

    void Compile();
    void EvaluateChunk(const double* xs, std::size_t count, double* results, std::uint8_t* ok,
                       double* slots) const;

    std::string m_strText;
    std::string m_strVariable;
    std::vector<CInstruction> m_aProgram;
    COperand m_root{};            // where the result comes from when the program is empty
    bool m_bAlwaysFails = false;  // a part without the variable fails, so every x fails
    std::uint32_t m_nSlots = 0;
};
