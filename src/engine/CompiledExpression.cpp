#include "engine/CompiledExpression.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "engine/ExpressionTree.h"
#include "engine/OperatorRows.h"
#include "engine/Operators.h"

// A library call and a division or a square root beside it, each sample through both in one loop.
struct CCompiledExpression::CFusedPass {
    struct CStep {
        const double* m_pA;
        const double* m_pB;
        double* m_pOut;
        bool m_bFails;
    };
    CStep m_side;
    CStep m_library;
    double* m_pSecond;  // a sincos's other value
    bool m_bCanonical;  // the library call's value is the result
};

namespace {

// Each kernel is a loop compiled twice: for every x86-64 processor, and with the four-wide vectors
// of AVX2 where the processor has them (chosen once). Both give the same bits: a vector's add,
// subtract, multiply, divide and square root round each lane as the scalar instruction does, the
// library calls are the same functions, and the engine never fuses a multiply and an add
// (-ffp-contract=off). Only the kernel itself takes the target: what it does not inline stays
// compiled for every processor.
#define KURVEX_LOOP [[gnu::always_inline]] inline
#define KURVEX_INLINE_LAMBDA __attribute__((always_inline))
template <auto* LOOP>
struct CTargets;
template <class... Args, void (*LOOP)(Args...)>
struct CTargets<LOOP> {
    static void Narrow(Args... args) { LOOP(args...); }
#if defined(__x86_64__)
    __attribute__((target("avx2"))) static void Wide(Args... args) {
        LOOP(args...);
    }
#endif
};

std::atomic<bool> g_bUseWideVectors{true};

#if defined(__x86_64__)
bool HasWideVectors() {
    static const bool s_bAvx2 = __builtin_cpu_supports("avx2");
    return s_bAvx2 && g_bUseWideVectors.load(std::memory_order_relaxed);
}
#endif

// The kernel that runs LOOP on this processor.
template <auto* LOOP>
auto KernelOf() {
#if defined(__x86_64__)
    if (HasWideVectors()) {
        return &CTargets<LOOP>::Wide;
    }
#endif
    return &CTargets<LOOP>::Narrow;
}

// The last instruction writes the result as it leaves the machine, NaN as the one quiet NaN.
template <bool CANONICAL>
double Stored(double value) {
    if constexpr (CANONICAL) {
        return rows::CanonicalResult(value);
    } else {
        return value;
    }
}

// Whether the row's value is a library call's: a loop of calls runs faster without a test of the
// value after each call, so its result is made canonical in a loop of its own, on vectors.
constexpr bool CallsLibrary(int row) {
    return row >= FIRST_FUNCTION && row != OP_ABS && row != OP_SQRT;
}

// A constant multiplier of 1 as a constant the compiler sees, so that it leaves the multiplication
// out of a loop of library calls (1 * v is v; a NaN leaves the machine as the one NaN whatever it was).
struct CUnit {
    constexpr operator double() const { return 1.0; }
};

// Calls body with multiplier, or with CUnit where it is 1 (only for a constant multiplier).
template <bool SCALAR, class Body>
KURVEX_LOOP void WithMultiplier(double multiplier, Body&& body) {
    if constexpr (SCALAR) {
        if (multiplier == 1.0) {
            body(CUnit{});
            return;
        }
    }
    body(multiplier);
}

KURVEX_LOOP void MakeCanonical(double* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = rows::CanonicalResult(out[i]);
    }
}

// One table row over a block; a scalar operand is a constant read once. FAILS is false where the
// row cannot fail for this program's operands.
// The failures and the values go in two loops, the failures first (out may be an operand's slot):
// in the first the compiler keeps only the failure's test (the library calls have no side effect it
// must keep), and without bytes among the doubles the second runs two samples at a time where its
// row allows.
template <class Row, bool SCALAR_A, bool SCALAR_B, bool FAILS, bool CANONICAL>
KURVEX_LOOP void RowKernel(const double* a, const double* b, double* out, double*, std::uint64_t* failed,
                           std::size_t count) {
    const double a0 = a[0];
    const double b0 = b[0];
    if constexpr (FAILS) {
        for (std::size_t i = 0; i < count; ++i) {
            bool f = false;
            Row::Apply(SCALAR_A ? a0 : a[i], SCALAR_B ? b0 : b[i], f);
            failed[i] |= static_cast<std::uint64_t>(f);
        }
    }
    constexpr bool CALLS = CallsLibrary(Row::ROW);
    WithMultiplier<SCALAR_A && CALLS>(a0, [&](const auto multiplier) KURVEX_INLINE_LAMBDA {
        for (std::size_t i = 0; i < count; ++i) {
            bool f = false;
            out[i] =
                Stored < CANONICAL && !CALLS > (Row::Apply(SCALAR_A ? static_cast<double>(multiplier) : a[i],
                                                           SCALAR_B ? b0 : b[i], f));
        }
    });
    if constexpr (CANONICAL && CALLS) {
        MakeCanonical(out, count);
    }
}

// "^" with the constant exponent 2: the power routine's x*x, which never fails.
template <bool CANONICAL>
KURVEX_LOOP void SquareKernel(const double* a, const double*, double* out, double*, std::uint64_t*,
                              std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = Stored<CANONICAL>(a[i] * a[i]);
    }
}

// "^" with any other constant exponent: the even-root rule depends on the exponent alone, so it is
// decided once (EVEN_ROOT: a base that is not >= 0 fails); the value is the power routine's.
template <bool EVEN_ROOT, bool CANONICAL>
KURVEX_LOOP void ConstantPowerKernel(const double* a, const double* b, double* out, double*,
                                     std::uint64_t* failed, std::size_t count) {
    const double exponent = b[0];
    if constexpr (EVEN_ROOT) {
        for (std::size_t i = 0; i < count; ++i) {
            failed[i] |= static_cast<std::uint64_t>(!(a[i] >= 0));
        }
    }
    // The power routine's short cuts depend on the exponent alone: a loop of pow calls where none
    // applies (PowerValue then is pow), without the tests at every sample.
    if (!rows::PowerTakesShortCut(exponent)) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = std::pow(a[i], exponent);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = rows::PowerValue(a[i], exponent);
        }
    }
    if constexpr (CANONICAL) {
        MakeCanonical(out, count);
    }
}

// The sin and the cos of one operand from one call: the multiplier times the first into out, the
// other one's value alone into second, where a later instruction multiplies it by its own multiplier.
template <bool SCALAR_A, bool SIN_FIRST, bool CANONICAL>
KURVEX_LOOP void SincosKernel(const double* a, const double* b, double* out, double* second, std::uint64_t*,
                              std::size_t count) {
    // sincos writes both values where they go (out may be the operand's slot: b[i] is passed by
    // value), then the multiplier scales the first.
    double* sines = SIN_FIRST ? out : second;
    double* cosines = SIN_FIRST ? second : out;
    const double a0 = a[0];
    if (SCALAR_A && a0 == 1.0) {
        for (std::size_t i = 0; i < count; ++i) {
            ::sincos(b[i], sines + i, cosines + i);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const double multiplier = SCALAR_A ? a0 : a[i];
            ::sincos(b[i], sines + i, cosines + i);
            out[i] *= multiplier;
        }
    }
    if constexpr (CANONICAL) {
        MakeCanonical(out, count);
    }
}

// What an instruction is to a fused pass: a division or a square root (they wait on the divider),
// a library call, or neither.
enum class StepKind : std::uint8_t { OTHER, DIVIDER, LIBRARY };

// The library calls as steps of a fused pass: the value, and a sincos's other value.
template <class Row>
struct CRowStep {
    static constexpr bool SINCOS = false;
    static double Apply(double a, double b, double&, bool& failed) { return Row::Apply(a, b, failed); }
};
template <bool SIN_FIRST>
struct CSincosStep {
    static constexpr bool SINCOS = true;
    static double Apply(double a, double b, double& other, bool&) {
        double s;  // sincos writes both
        double c;
        ::sincos(b, &s, &c);
        other = SIN_FIRST ? c : s;
        return a * (SIN_FIRST ? s : c);
    }
};

// A library call with a division or a square root beside it, each sample through both (the side
// row first, as the program has them): the divider works in the shadow of the call, as in a loop
// written by hand, instead of in a pass of its own. The failures go first, in loops of their own,
// as in RowKernel (the side row does not write the call's argument, and a call's failure depends
// on its argument alone).
template <class Library, class Side, bool SIDE_SCALAR_A, bool SIDE_SCALAR_B, bool LIBRARY_SCALAR_A>
KURVEX_LOOP void OverlapKernel(const CCompiledExpression::CFusedPass& pass, std::uint64_t* failed,
                               std::size_t count) {
    const double* sa = pass.m_side.m_pA;
    const double* sb = pass.m_side.m_pB;
    double* sideOut = pass.m_side.m_pOut;
    const double* la = pass.m_library.m_pA;
    const double* lb = pass.m_library.m_pB;
    double* out = pass.m_library.m_pOut;
    double* second = pass.m_pSecond;
    const double sa0 = sa[0];
    const double sb0 = sb[0];
    const double la0 = la[0];
    double other = 0.0;
    if (pass.m_side.m_bFails) {
        for (std::size_t i = 0; i < count; ++i) {
            bool f = false;
            Side::Apply(SIDE_SCALAR_A ? sa0 : sa[i], SIDE_SCALAR_B ? sb0 : sb[i], f);
            failed[i] |= static_cast<std::uint64_t>(f);
        }
    }
    if (pass.m_library.m_bFails) {
        for (std::size_t i = 0; i < count; ++i) {
            bool f = false;
            Library::Apply(1.0, lb[i], other, f);
            failed[i] |= static_cast<std::uint64_t>(f);
        }
    }
    WithMultiplier<SIDE_SCALAR_A && std::is_same_v<Side, rows::CSqrt>>(
        sa0, [&](const auto sideMultiplier) KURVEX_INLINE_LAMBDA {
            WithMultiplier<LIBRARY_SCALAR_A>(la0, [&](const auto multiplier) KURVEX_INLINE_LAMBDA {
                for (std::size_t i = 0; i < count; ++i) {
                    bool f = false;
                    sideOut[i] = Side::Apply(SIDE_SCALAR_A ? static_cast<double>(sideMultiplier) : sa[i],
                                             SIDE_SCALAR_B ? sb0 : sb[i], f);
                    out[i] = Library::Apply(LIBRARY_SCALAR_A ? static_cast<double>(multiplier) : la[i], lb[i],
                                            other, f);
                    if constexpr (Library::SINCOS) {
                        second[i] = other;
                    }
                }
            });
        });
    if (pass.m_bCanonical) {
        MakeCanonical(out, count);
    }
}

// The failure words of a pass as the bytes the caller reads.
KURVEX_LOOP void MarkOk(const std::uint64_t* failed, std::uint8_t good, std::uint8_t* ok, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        ok[i] = failed[i] == 0 ? good : 0;
    }
}

// Rows whose value is the multiplier times a function of the argument alone (a * g(b)): for them
// u * (1 * g(b)) and the row with the multiplier u give the same bits (1 * g is g exactly, and a NaN
// leaves the machine as the one NaN whatever its sign), so the multiplication joins the row's pass.
constexpr bool ScalesByMultiplier(std::int32_t row) {
    return row >= FIRST_FUNCTION && row != OP_LG;
}

// A sincos whose values differ from sin's and cos's at any of these inputs is not used.
bool ProbeSincos() {
    std::vector<double> inputs = {0.0,
                                  -0.0,
                                  1e-310,
                                  -1e-310,
                                  1e-300,
                                  1.0,
                                  -1.0,
                                  1e22,
                                  -1e22,
                                  1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int k = -64; k <= 64; ++k) {
        const double quarter = k * 0.7853981633974483;  // near the multiples of pi/4
        inputs.push_back(quarter);
        inputs.push_back(std::nextafter(quarter, 1e300));
        inputs.push_back(std::nextafter(quarter, -1e300));
    }
    std::uint64_t state = 0x2545f4914f6cdd1dULL;
    for (int i = 0; i < 4096; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        inputs.push_back(std::bit_cast<double>(state));                                // every magnitude
        inputs.push_back(static_cast<double>(state >> 11) * 0x1p-53 * 200.0 - 100.0);  // near the origin
    }
    const auto same = [](double a, double b) {
        return std::isnan(a) ? std::isnan(b)
                             : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    for (const double x : inputs) {
        double s = 0.0;
        double c = 0.0;
        ::sincos(x, &s, &c);
        if (!same(s, std::sin(x)) || !same(c, std::cos(x))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void CCompiledExpression::UseWideVectors(bool bUse) {
    g_bUseWideVectors.store(bUse, std::memory_order_relaxed);
}

bool CCompiledExpression::SincosMatchesSinAndCos() {
    static const bool s_bSame = ProbeSincos();
    return s_bSame;
}

CCompiledExpression::CCompiledExpression() : CCompiledExpression(std::string_view{}, std::string_view{"x"}) {}

CCompiledExpression::CCompiledExpression(std::string_view text, std::string_view variable)
    : m_strText(text), m_strVariable(variable) {
    Compile();
}

void CCompiledExpression::Compile() {
    const CExpressionTree tree(m_strText, m_strVariable);
    std::vector<CExpressionTree::CNode> nodes = tree.Nodes();
    const std::size_t n = nodes.size();

    // Children come after their parent, so one backward pass sees every child first.
    std::vector<bool> hasVariable(n, false);
    for (std::size_t i = n; i-- > 0;) {
        CExpressionTree::CNode& node = nodes[i];
        if (node.m_nKind == CExpressionTree::VARIABLE) {
            hasVariable[i] = true;
        } else if (node.m_nKind != CExpressionTree::NUMBER) {
            hasVariable[i] = hasVariable[node.m_nLeft] || hasVariable[node.m_nRight];
        }
        // u * g(b) with a multiplier of 1 becomes the row g with the multiplier u; the part it
        // replaces stays in the list unused.
        if (node.m_nKind == OP_MULTIPLY) {
            for (const bool bRight : {true, false}) {
                const std::uint32_t inner = bRight ? node.m_nRight : node.m_nLeft;
                const auto& g = nodes[inner];
                if (ScalesByMultiplier(g.m_nKind) && hasVariable[g.m_nRight] &&
                    nodes[g.m_nLeft].m_nKind == CExpressionTree::NUMBER &&
                    nodes[g.m_nLeft].m_dNumber == 1.0) {
                    node = {g.m_nKind, bRight ? node.m_nLeft : node.m_nRight, g.m_nRight, 0.0};
                    break;
                }
            }
        }
    }

    // Fold the parts without the variable, and count the slots each part needs (evaluating the
    // hungrier child first).
    std::vector<COperand> direct(n);  // for a leaf or a folded part: the operand that stands for it
    std::vector<bool> isDirect(n, false);
    std::vector<std::uint32_t> need(n, 0);
    for (std::size_t i = n; i-- > 0;) {
        const auto& node = nodes[i];
        if (node.m_nKind == CExpressionTree::VARIABLE) {
            direct[i] = {COperand::Kind::VARIABLE, 0, 0.0};
            isDirect[i] = true;
        } else if (node.m_nKind == CExpressionTree::NUMBER) {
            direct[i] = {COperand::Kind::CONSTANT, 0, node.m_dNumber};
            isDirect[i] = true;
        } else {
            const auto& l = direct[node.m_nLeft];
            const auto& r = direct[node.m_nRight];
            if (isDirect[node.m_nLeft] && isDirect[node.m_nRight] && l.m_nKind == COperand::Kind::CONSTANT &&
                r.m_nKind == COperand::Kind::CONSTANT) {
                bool failed = false;
                double value = 0.0;
                rows::Dispatch(node.m_nKind, [&]<class Row>() {
                    value = Row::Apply(l.m_dConstant, r.m_dConstant, failed);
                });
                m_bAlwaysFails |= failed;
                direct[i] = {COperand::Kind::CONSTANT, 0, value};
                isDirect[i] = true;
            } else {
                const std::uint32_t nl = need[node.m_nLeft];
                const std::uint32_t nr = need[node.m_nRight];
                need[i] = nl == nr ? nl + 1 : std::max(nl, nr);
            }
        }
    }
    m_root = direct[0];
    m_nSlots = need[0];
    if (isDirect[0]) {
        return;
    }

    // Code for a part whose result goes to slot `base`; slots above base are free for its children.
    struct CStep {
        std::uint32_t m_nNode;
        std::uint32_t m_nBase;
        int m_nStage;
    };
    std::vector<CStep> steps{{0, 0, 0}};
    const auto slot = [](std::uint32_t s) { return COperand{COperand::Kind::SLOT, s, 0.0}; };
    while (!steps.empty()) {
        CStep& step = steps.back();
        const auto& node = nodes[step.m_nNode];
        const bool dl = isDirect[node.m_nLeft];
        const bool dr = isDirect[node.m_nRight];
        // The child computed first goes to base; a second computed child goes to base + 1.
        const bool leftFirst = dr || (!dl && need[node.m_nLeft] >= need[node.m_nRight]);
        const std::uint32_t first = leftFirst ? node.m_nLeft : node.m_nRight;
        const std::uint32_t second = leftFirst ? node.m_nRight : node.m_nLeft;
        if (step.m_nStage == 0) {
            step.m_nStage = 1;
            if (!isDirect[first]) {
                steps.push_back({first, step.m_nBase, 0});
                continue;
            }
        }
        if (step.m_nStage == 1) {
            step.m_nStage = 2;
            if (!isDirect[second]) {
                steps.push_back({second, step.m_nBase + 1, 0});
                continue;
            }
        }
        const COperand a = dl ? direct[node.m_nLeft] : slot(leftFirst ? step.m_nBase : step.m_nBase + 1);
        const COperand b = dr ? direct[node.m_nRight] : slot(leftFirst ? step.m_nBase + 1 : step.m_nBase);
        CInstruction instruction{nullptr,      a,         b,    step.m_nBase, 0, step.m_nNode,
                                 node.m_nKind, Form::ROW, false};
        if (node.m_nKind == OP_POWER && b.m_nKind == COperand::Kind::CONSTANT) {
            instruction.m_nForm = b.m_dConstant == 2.0 ? Form::SQUARE : Form::POWER;
            // the rule holds for every negative base exactly when it holds for -1
            instruction.m_bFails = b.m_dConstant != 2.0 && rows::EvenRootOfNegative(-1.0, b.m_dConstant);
        } else if (b.m_nKind == COperand::Kind::CONSTANT) {
            // Outside "^", what can fail depends on the right operand alone: decided here once.
            bool failed = false;
            rows::Dispatch(node.m_nKind, [&]<class Row>() { Row::Apply(1.0, b.m_dConstant, failed); });
            m_bAlwaysFails |= failed;
        } else {
            rows::Dispatch(node.m_nKind, [&]<class Row>() { instruction.m_bFails = Row::CAN_FAIL; });
        }
        m_aProgram.push_back(instruction);
        steps.pop_back();
    }
    m_aProgram.back().m_nOut = RESULT;
    if (SincosMatchesSinAndCos()) {
        ShareSincos(nodes);
    }
    FuseDividerWithLibraryCalls();
    ChooseKernels();
}

template <class Nodes>
void CCompiledExpression::ShareSincos(const Nodes& nodes) {
    const auto isTrig = [](const CInstruction& instruction) {
        return instruction.m_nForm == Form::ROW &&
               (instruction.m_nRow == OP_SIN || instruction.m_nRow == OP_COS) &&
               instruction.m_operandB.m_nKind != COperand::Kind::CONSTANT;
    };
    if (std::none_of(m_aProgram.begin(), m_aProgram.end(), isTrig)) {
        return;
    }
    // Parts that are the same text split the same way get one number (they compute the same bits).
    std::vector<std::uint64_t> number(nodes.size());
    std::map<std::array<std::uint64_t, 4>, std::uint64_t> numbers;
    for (std::size_t i = nodes.size(); i-- > 0;) {
        const auto& node = nodes[i];
        std::array<std::uint64_t, 4> key{static_cast<std::uint64_t>(node.m_nKind), 0, 0, 0};
        if (node.m_nKind == CExpressionTree::NUMBER) {
            key[3] = std::bit_cast<std::uint64_t>(node.m_dNumber);
        } else if (node.m_nKind != CExpressionTree::VARIABLE) {
            key[1] = number[node.m_nLeft];
            key[2] = number[node.m_nRight];
        }
        number[i] = numbers.emplace(key, numbers.size()).first->second;
    }
    // The first sin and the first cos of each operand: the earlier one calls sincos, the later one
    // multiplies the value it left.
    std::map<std::uint64_t, std::array<std::size_t, 2>> firsts;  // by operand: sin, cos
    constexpr std::size_t NONE = SIZE_MAX;
    for (std::size_t k = 0; k < m_aProgram.size(); ++k) {
        if (!isTrig(m_aProgram[k])) {
            continue;
        }
        const auto found = firsts.try_emplace(number[nodes[m_aProgram[k].m_nNode].m_nRight],
                                              std::array<std::size_t, 2>{NONE, NONE});
        std::size_t& first = found.first->second[m_aProgram[k].m_nRow == OP_SIN ? 0 : 1];
        if (first == NONE) {
            first = k;
        }
    }
    for (const auto& [operand, pair] : firsts) {
        if (pair[0] == NONE || pair[1] == NONE) {
            continue;
        }
        CInstruction& earlier = m_aProgram[std::min(pair[0], pair[1])];
        CInstruction& later = m_aProgram[std::max(pair[0], pair[1])];
        earlier.m_nForm = Form::SINCOS;
        earlier.m_nSecond = m_nSlots++;
        later.m_nRow = OP_MULTIPLY;
        later.m_operandB = {COperand::Kind::SLOT, earlier.m_nSecond, 0.0};
    }
}

// Every instruction works sample by sample, so two consecutive instructions may run in one loop,
// each sample through both in order; and an instruction may move to another place where it writes
// no slot that an instruction it moves past reads or writes, and reads none that one writes.
void CCompiledExpression::FuseDividerWithLibraryCalls() {
    const auto scalar = [](const COperand& operand) { return operand.m_nKind == COperand::Kind::CONSTANT; };
    const auto kind = [&](const CInstruction& instruction) {
        if (instruction.m_nForm == Form::SINCOS) {
            return StepKind::LIBRARY;
        }
        if (instruction.m_nForm != Form::ROW) {
            return StepKind::OTHER;
        }
        if (instruction.m_nRow == OP_DIVIDE ||
            (instruction.m_nRow == OP_SQRT && scalar(instruction.m_operandA))) {
            return StepKind::DIVIDER;
        }
        return CallsLibrary(instruction.m_nRow) && !scalar(instruction.m_operandB) ? StepKind::LIBRARY
                                                                                   : StepKind::OTHER;
    };
    std::vector<CInstruction>& program = m_aProgram;
    for (CInstruction& instruction : program) {
        instruction.m_nStep = static_cast<std::uint8_t>(kind(instruction));
    }
    const auto reads = [](const CInstruction& instruction, std::uint32_t slot) {
        return std::any_of(&instruction.m_operandA, &instruction.m_operandB + 1,
                           [&](const COperand& operand) {
                               return operand.m_nKind == COperand::Kind::SLOT && operand.m_nSlot == slot;
                           });
    };
    const auto written = [](const CInstruction& instruction) {
        return std::array<std::uint32_t, 2>{instruction.m_nOut, instruction.m_nForm == Form::SINCOS
                                                                    ? instruction.m_nSecond
                                                                    : instruction.m_nOut};
    };
    const auto writes = [&](const CInstruction& instruction, std::uint32_t slot) {
        const auto slots = written(instruction);
        return slots[0] == slot || slots[1] == slot;
    };
    const auto mayPass = [&](const CInstruction& p, const CInstruction& q) {
        for (const auto& [writer, other] : {std::pair{&p, &q}, std::pair{&q, &p}}) {
            for (const std::uint32_t slot : written(*writer)) {
                if (reads(*other, slot) || writes(*other, slot)) {
                    return false;
                }
            }
        }
        return true;
    };
    const auto step = [&](std::size_t k) { return static_cast<StepKind>(program[k].m_nStep); };
    const auto at = [&](std::size_t k) { return program.begin() + static_cast<std::ptrdiff_t>(k); };
    const std::size_t last = program.size() - 1;  // stays last: it writes the result
    std::size_t settled = 0;                      // the instructions before it are placed for good
    for (std::size_t k = 0; k < program.size(); ++k) {
        if (step(k) != StepKind::LIBRARY) {
            continue;
        }
        const std::uint32_t argument = program[k].m_operandB.m_nSlot;
        const bool fromSlot = program[k].m_operandB.m_nKind == COperand::Kind::SLOT;
        // The nearest divider row before the call that can move next to it and does not compute
        // the call's argument; else the nearest after it that can move before it.
        bool found = false;
        for (std::size_t j = k; j-- > settled && !found;) {
            found = step(j) == StepKind::DIVIDER && !(fromSlot && writes(program[j], argument));
            for (std::size_t t = j + 1; found && t < k; ++t) {
                found = mayPass(program[j], program[t]);
            }
            if (found) {
                std::rotate(at(j), at(j + 1), at(k));
            }
        }
        for (std::size_t j = k + 1; j < last && !found; ++j) {
            found = step(j) == StepKind::DIVIDER;
            for (std::size_t t = k; found && t < j; ++t) {
                found = mayPass(program[j], program[t]);
            }
            if (found) {
                std::rotate(at(k), at(j), at(j + 1));
                ++k;
            }
        }
        if (found) {
            program[k - 1].m_bFusedWithNext = true;
            settled = k + 1;
        }
    }
}

void CCompiledExpression::ChooseKernels() {
    for (std::size_t k = 0; k < m_aProgram.size(); ++k) {
        CInstruction& instruction = m_aProgram[k];
        m_bCanFail |= instruction.m_bFails;
        if (instruction.m_bFusedWithNext) {
            const CInstruction& library = m_aProgram[k + 1];
            const bool sa = instruction.m_operandA.m_nKind == COperand::Kind::CONSTANT;
            const bool sb = instruction.m_operandB.m_nKind == COperand::Kind::CONSTANT;
            const bool la = library.m_operandA.m_nKind == COperand::Kind::CONSTANT;
            const auto withLibrary = [&]<class Library>() {
                const auto with = [&]<class Side, bool SA, bool SB>() {
                    instruction.m_pFused = la ? KernelOf<&OverlapKernel<Library, Side, SA, SB, true>>()
                                              : KernelOf<&OverlapKernel<Library, Side, SA, SB, false>>();
                };
                if (instruction.m_nRow == OP_SQRT) {
                    with.template operator()<rows::CSqrt, true, false>();
                } else if (sa) {
                    with.template operator()<rows::CDivide, true, false>();
                } else if (sb) {
                    with.template operator()<rows::CDivide, false, true>();
                } else {
                    with.template operator()<rows::CDivide, false, false>();
                }
            };
            if (library.m_nForm == Form::SINCOS) {
                if (library.m_nRow == OP_SIN) {
                    withLibrary.template operator()<CSincosStep<true>>();
                } else {
                    withLibrary.template operator()<CSincosStep<false>>();
                }
            } else {
                rows::Dispatch(library.m_nRow, [&]<class Row>() {
                    if constexpr (CallsLibrary(Row::ROW)) {
                        withLibrary.template operator()<CRowStep<Row>>();
                    }
                });
            }
        }
        const bool sa = instruction.m_operandA.m_nKind == COperand::Kind::CONSTANT;
        const bool sb = instruction.m_operandB.m_nKind == COperand::Kind::CONSTANT;
        const bool fails = instruction.m_bFails;
        const bool last = k + 1 == m_aProgram.size();
        const auto pick = [&]<bool CANONICAL>() -> Kernel {
            switch (instruction.m_nForm) {
                case Form::SQUARE:
                    return KernelOf<&SquareKernel<CANONICAL>>();
                case Form::POWER:
                    return fails ? KernelOf<&ConstantPowerKernel<true, CANONICAL>>()
                                 : KernelOf<&ConstantPowerKernel<false, CANONICAL>>();
                case Form::SINCOS:
                    if (instruction.m_nRow == OP_SIN) {
                        return sa ? KernelOf<&SincosKernel<true, true, CANONICAL>>()
                                  : KernelOf<&SincosKernel<false, true, CANONICAL>>();
                    }
                    return sa ? KernelOf<&SincosKernel<true, false, CANONICAL>>()
                              : KernelOf<&SincosKernel<false, false, CANONICAL>>();
                case Form::ROW:
                    break;
            }
            Kernel kernel = nullptr;
            rows::Dispatch(instruction.m_nRow, [&]<class Row>() {
                if (sa) {
                    kernel = fails ? KernelOf<&RowKernel<Row, true, false, Row::CAN_FAIL, CANONICAL>>()
                                   : KernelOf<&RowKernel<Row, true, false, false, CANONICAL>>();
                } else if (sb) {
                    kernel = KernelOf<&RowKernel<Row, false, true, false, CANONICAL>>();
                } else {
                    kernel = fails ? KernelOf<&RowKernel<Row, false, false, Row::CAN_FAIL, CANONICAL>>()
                                   : KernelOf<&RowKernel<Row, false, false, false, CANONICAL>>();
                }
            });
            return kernel;
        };
        instruction.m_pKernel = last ? pick.template operator()<true>() : pick.template operator()<false>();
    }
}

void CCompiledExpression::EvaluateChunk(const double* xs, std::size_t count, double* results,
                                        std::uint8_t* ok, double* slots) const {
    const auto good = static_cast<std::uint8_t>(!m_bAlwaysFails);
    if (m_aProgram.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            results[i] = rows::CanonicalResult(
                m_root.m_nKind == COperand::Kind::VARIABLE ? xs[i] : m_root.m_dConstant);
        }
        std::fill_n(ok, count, good);
        return;
    }
    // Failure bytes only where some instruction can fail.
    // A failure word per sample rather than a byte: the tests of the doubles fill it two at a time.
    std::array<std::uint64_t, BLOCK> failed;
    if (m_bCanFail) {
        std::fill_n(failed.begin(), count, std::uint64_t{0});
    }
    const auto address = [&](const COperand& operand) -> const double* {
        switch (operand.m_nKind) {
            case COperand::Kind::VARIABLE:
                return xs;
            case COperand::Kind::CONSTANT:
                return &operand.m_dConstant;
            case COperand::Kind::SLOT:
                break;
        }
        return slots + std::size_t{operand.m_nSlot} * BLOCK;
    };
    const auto output = [&](const CInstruction& instruction) {
        return instruction.m_nOut == RESULT ? results : slots + std::size_t{instruction.m_nOut} * BLOCK;
    };
    const auto step = [&](const CInstruction& instruction) {
        return CFusedPass::CStep{address(instruction.m_operandA), address(instruction.m_operandB),
                                 output(instruction), instruction.m_bFails};
    };
    for (std::size_t k = 0; k < m_aProgram.size(); ++k) {
        const CInstruction& instruction = m_aProgram[k];
        double* second = instruction.m_nForm == Form::SINCOS
                             ? slots + std::size_t{instruction.m_nSecond} * BLOCK
                             : nullptr;
        if (instruction.m_bFusedWithNext) {
            const CInstruction& library = m_aProgram[++k];
            const CFusedPass pass{step(instruction), step(library),
                                  slots + std::size_t{library.m_nSecond} * BLOCK, library.m_nOut == RESULT};
            instruction.m_pFused(pass, failed.data(), count);
            continue;
        }
        instruction.m_pKernel(address(instruction.m_operandA), address(instruction.m_operandB),
                              output(instruction), second, failed.data(), count);
    }
    if (!m_bCanFail) {
        std::fill_n(ok, count, good);
        return;
    }
    KernelOf<&MarkOk>()(failed.data(), good, ok, count);
}

void CCompiledExpression::EvaluateBlock(const double* xs, std::size_t count, double* results,
                                        std::uint8_t* ok) const {
    constexpr std::uint32_t INLINE_SLOTS = 8;
    std::array<double, INLINE_SLOTS * BLOCK> inlineSlots;
    std::vector<double> heapSlots;
    double* slots = inlineSlots.data();
    if (m_nSlots > INLINE_SLOTS) {
        heapSlots.resize(std::size_t{m_nSlots} * BLOCK);
        slots = heapSlots.data();
    }
    for (std::size_t done = 0; done < count; done += BLOCK) {
        const std::size_t chunk = std::min(BLOCK, count - done);
        EvaluateChunk(xs + done, chunk, results + done, ok + done, slots);
    }
}

bool CCompiledExpression::Evaluate(double x, double& result) const {
    double value = 0.0;
    std::uint8_t good = 0;
    EvaluateBlock(&x, 1, &value, &good);
    if (good == 0) {
        return false;
    }
    result = value;
    return true;
}
