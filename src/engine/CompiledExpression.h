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

    // Whether this C library's sincos gives, bit for bit, what its sin and cos give (probed once on
    // inputs of every magnitude); only then does one sincos call serve a sin and a cos of one operand.
    // Whether programs compiled from now on may run their loops on AVX2's four-wide vectors where the
    // processor has them (they do unless told otherwise). Both copies of a loop give the same bits;
    // the tests compile with each, so that the copy a processor without AVX2 runs is held too.
    static void UseWideVectors(bool bUse);
    static bool SincosMatchesSinAndCos();

    // The operands of a pass that runs two instructions per sample (defined beside its kernels).
    struct CFusedPass;

private:
    struct COperand {
        enum class Kind : std::uint8_t { VARIABLE, CONSTANT, SLOT } m_nKind;
        std::uint32_t m_nSlot;
        double m_dConstant;
    };
    // A pass of one instruction over count samples; second is the slot that takes a sincos's other
    // value.
    using Kernel = void (*)(const double* a, const double* b, double* out, double* second,
                            std::uint64_t* failed, std::size_t count);
    using FusedKernel = void (*)(const CFusedPass& pass, std::uint64_t* failed, std::size_t count);
    enum class Form : std::uint8_t {
        ROW,     // the row m_nRow
        SQUARE,  // "^" with the constant exponent 2
        POWER,   // "^" with another constant exponent
        SINCOS,  // m_nRow (sin or cos) into out, the other one's value of the same operand into second
    };
    struct CInstruction {
        Kernel m_pKernel;
        COperand m_operandA;
        COperand m_operandB;
        std::uint32_t m_nOut;     // a slot, or RESULT
        std::uint32_t m_nSecond;  // for SINCOS
        std::uint32_t m_nNode;    // the part of the text it computes
        std::int32_t m_nRow;
        Form m_nForm;
        bool m_bFails;  // it can fail for some x: it sets failure bytes
        // A division or a square root that runs in the pass of the library call after it: this
        // one's m_pFused runs both.
        bool m_bFusedWithNext = false;
        std::uint8_t m_nStep = 0;  // what it is to such a pass (a StepKind)
        FusedKernel m_pFused = nullptr;
    };
    static constexpr std::uint32_t RESULT = UINT32_MAX;

    void Compile();
    template <class Nodes>
    void ShareSincos(const Nodes& nodes);
    void FuseDividerWithLibraryCalls();
    void ChooseKernels();
    void EvaluateChunk(const double* xs, std::size_t count, double* results, std::uint8_t* ok,
                       double* slots) const;

    std::string m_strText;
    std::string m_strVariable;
    std::vector<CInstruction> m_aProgram;
    COperand m_root{};            // where the result comes from when the program is empty
    bool m_bAlwaysFails = false;  // a part fails whatever x is, so every x fails
    bool m_bCanFail = false;      // some instruction can fail for some x
    std::uint32_t m_nSlots = 0;
};
