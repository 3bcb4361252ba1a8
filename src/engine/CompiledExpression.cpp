#include "engine/CompiledExpression.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/ExpressionTree.h"
#include "engine/OperatorRows.h"
#include "engine/Operators.h"

namespace {

// One table row over a block; a scalar operand is a constant read once.
template <class Row, bool SCALAR_A, bool SCALAR_B, class CInstruction>
void RowKernel(const CInstruction&, const double* a, const double* b, double* out, std::uint8_t* failed,
               std::size_t count) {
    const double a0 = a[0];
    const double b0 = b[0];
    for (std::size_t i = 0; i < count; ++i) {
        bool f = false;
        out[i] = Row::Apply(SCALAR_A ? a0 : a[i], SCALAR_B ? b0 : b[i], f);
        if constexpr (Row::CAN_FAIL) {
            failed[i] |= static_cast<std::uint8_t>(f);
        }
    }
}

// "^" with the constant exponent 2: the power routine's x*x, which never fails.
template <class CInstruction>
void SquareKernel(const CInstruction&, const double* a, const double*, double* out, std::uint8_t*,
                  std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = a[i] * a[i];
    }
}

// "^" with any other constant exponent: the even-root rule depends on the exponent alone, so it is
// decided once; the value is the power routine's.
template <class CInstruction>
void ConstantPowerKernel(const CInstruction& instruction, const double* a, const double* b, double* out,
                         std::uint8_t* failed, std::size_t count) {
    const double exponent = b[0];
    if (instruction.m_bEvenRoot) {
        for (std::size_t i = 0; i < count; ++i) {
            failed[i] |= static_cast<std::uint8_t>(!(a[i] >= 0));
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = rows::PowerValue(a[i], exponent);
    }
}

}  // namespace

CCompiledExpression::CCompiledExpression() : CCompiledExpression(std::string_view{}, std::string_view{"x"}) {}

CCompiledExpression::CCompiledExpression(std::string_view text, std::string_view variable)
    : m_strText(text), m_strVariable(variable) {
    Compile();
}

void CCompiledExpression::Compile() {
    const CExpressionTree tree(m_strText, m_strVariable);
    const auto& nodes = tree.Nodes();
    const std::size_t n = nodes.size();

    // Children come after their parent, so one backward pass sees every child first: fold the parts
    // without the variable, and count the slots each part needs (evaluating the hungrier child first).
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
        CInstruction instruction{nullptr, a, b, step.m_nBase, false};
        const bool sa = a.m_nKind == COperand::Kind::CONSTANT;
        const bool sb = b.m_nKind == COperand::Kind::CONSTANT;
        if (node.m_nKind == OP_POWER && sb && b.m_dConstant == 2.0) {
            instruction.m_pKernel = &SquareKernel<CInstruction>;
        } else if (node.m_nKind == OP_POWER && sb) {
            // the rule holds for every negative base exactly when it holds for -1
            instruction.m_bEvenRoot = rows::EvenRootOfNegative(-1.0, b.m_dConstant);
            instruction.m_pKernel = &ConstantPowerKernel<CInstruction>;
        } else {
            rows::Dispatch(node.m_nKind, [&]<class Row>() {
                if (sa) {
                    instruction.m_pKernel = &RowKernel<Row, true, false, CInstruction>;
                } else if (sb) {
                    instruction.m_pKernel = &RowKernel<Row, false, true, CInstruction>;
                } else {
                    instruction.m_pKernel = &RowKernel<Row, false, false, CInstruction>;
                }
            });
        }
        m_aProgram.push_back(instruction);
        steps.pop_back();
    }
    m_aProgram.back().m_nOut = RESULT;
}

void CCompiledExpression::EvaluateChunk(const double* xs, std::size_t count, double* results,
                                        std::uint8_t* ok, double* slots) const {
    std::array<std::uint8_t, BLOCK> failed;
    std::fill_n(failed.begin(), count, std::uint8_t{0});
    if (m_aProgram.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            results[i] = m_root.m_nKind == COperand::Kind::VARIABLE ? xs[i] : m_root.m_dConstant;
        }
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
    for (const CInstruction& instruction : m_aProgram) {
        double* out =
            instruction.m_nOut == RESULT ? results : slots + std::size_t{instruction.m_nOut} * BLOCK;
        instruction.m_pKernel(instruction, address(instruction.m_operandA), address(instruction.m_operandB),
                              out, failed.data(), count);
    }
    const auto good = static_cast<std::uint8_t>(!m_bAlwaysFails);
    for (std::size_t i = 0; i < count; ++i) {
        results[i] = rows::CanonicalResult(results[i]);
        ok[i] = failed[i] == 0 ? good : 0;
    }
}

void CCompiledExpression::EvaluateBlock(const double* xs, std::size_t count, double* results,
                                        std::uint8_t* ok) const {
    constexpr std::uint32_t INLINE_SLOTS = 6;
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
