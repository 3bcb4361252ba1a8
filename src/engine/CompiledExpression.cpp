#include "engine/CompiledExpression.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/ExpressionTree.h"
#include "engine/OperatorRows.h"
#include "engine/Operators.h"

namespace {

// One table row over a block; a scalar operand is a constant read once.
template <class Row, bool SCALAR_A, bool SCALAR_B, class Instruction>
void RowKernel(const Instruction&, const double* a, const double* b, double* out, std::uint8_t* failed,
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
template <class Instruction>
void SquareKernel(const Instruction&, const double* a, const double*, double* out, std::uint8_t*,
                  std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = a[i] * a[i];
    }
}

// "^" with any other constant exponent: the even-root rule depends on the exponent alone, so it is
// decided once; the value is the power routine's.
template <class Instruction>
void ConstantPowerKernel(const Instruction& instruction, const double* a, const double* b, double* out,
                         std::uint8_t* failed, std::size_t count) {
    const double exponent = b[0];
    if (instruction.evenRoot) {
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
    std::vector<Operand> direct(n);  // for a leaf or a folded part: the operand that stands for it
    std::vector<bool> isDirect(n, false);
    std::vector<std::uint32_t> need(n, 0);
    for (std::size_t i = n; i-- > 0;) {
        const auto& node = nodes[i];
        if (node.kind == CExpressionTree::VARIABLE) {
            direct[i] = {Operand::Kind::Variable, 0, 0.0};
            isDirect[i] = true;
        } else if (node.kind == CExpressionTree::NUMBER) {
            direct[i] = {Operand::Kind::Constant, 0, node.number};
            isDirect[i] = true;
        } else {
            const auto& l = direct[node.left];
            const auto& r = direct[node.right];
            if (isDirect[node.left] && isDirect[node.right] && l.kind == Operand::Kind::Constant &&
                r.kind == Operand::Kind::Constant) {
                bool failed = false;
                double value = 0.0;
                rows::Dispatch(node.kind,
                               [&]<class Row>() { value = Row::Apply(l.constant, r.constant, failed); });
                m_bAlwaysFails |= failed;
                direct[i] = {Operand::Kind::Constant, 0, value};
                isDirect[i] = true;
            } else {
                const std::uint32_t nl = need[node.left];
                const std::uint32_t nr = need[node.right];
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
    struct Step {
        std::uint32_t node;
        std::uint32_t base;
        int stage;
    };
    std::vector<Step> steps{{0, 0, 0}};
    const auto slot = [](std::uint32_t s) { return Operand{Operand::Kind::Slot, s, 0.0}; };
    while (!steps.empty()) {
        Step& step = steps.back();
        const auto& node = nodes[step.node];
        const bool dl = isDirect[node.left];
        const bool dr = isDirect[node.right];
        // The child computed first goes to base; a second computed child goes to base + 1.
        const bool leftFirst = dr || (!dl && need[node.left] >= need[node.right]);
        const std::uint32_t first = leftFirst ? node.left : node.right;
        const std::uint32_t second = leftFirst ? node.right : node.left;
        if (step.stage == 0) {
            step.stage = 1;
            if (!isDirect[first]) {
                steps.push_back({first, step.base, 0});
                continue;
            }
        }
        if (step.stage == 1) {
            step.stage = 2;
            if (!isDirect[second]) {
                steps.push_back({second, step.base + 1, 0});
                continue;
            }
        }
        const Operand a = dl ? direct[node.left] : slot(leftFirst ? step.base : step.base + 1);
        const Operand b = dr ? direct[node.right] : slot(leftFirst ? step.base + 1 : step.base);
        Instruction instruction{nullptr, a, b, step.base, false};
        const bool sa = a.kind == Operand::Kind::Constant;
        const bool sb = b.kind == Operand::Kind::Constant;
        if (node.kind == OP_POWER && sb && b.constant == 2.0) {
            instruction.kernel = &SquareKernel<Instruction>;
        } else if (node.kind == OP_POWER && sb) {
            // the rule holds for every negative base exactly when it holds for -1
            instruction.evenRoot = rows::EvenRootOfNegative(-1.0, b.constant);
            instruction.kernel = &ConstantPowerKernel<Instruction>;
        } else {
            rows::Dispatch(node.kind, [&]<class Row>() {
                if (sa) {
                    instruction.kernel = &RowKernel<Row, true, false, Instruction>;
                } else if (sb) {
                    instruction.kernel = &RowKernel<Row, false, true, Instruction>;
                } else {
                    instruction.kernel = &RowKernel<Row, false, false, Instruction>;
                }
            });
        }
        m_aProgram.push_back(instruction);
        steps.pop_back();
    }
    m_aProgram.back().out = RESULT;
}

void CCompiledExpression::EvaluateChunk(const double* xs, std::size_t count, double* results,
                                        std::uint8_t* ok, double* slots) const {
    std::array<std::uint8_t, BLOCK> failed;
    std::fill_n(failed.begin(), count, std::uint8_t{0});
    if (m_aProgram.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            results[i] = m_root.kind == Operand::Kind::Variable ? xs[i] : m_root.constant;
        }
    }
    const auto address = [&](const Operand& operand) -> const double* {
        switch (operand.kind) {
            case Operand::Kind::Variable:
                return xs;
            case Operand::Kind::Constant:
                return &operand.constant;
            case Operand::Kind::Slot:
                break;
        }
        return slots + std::size_t{operand.slot} * BLOCK;
    };
    for (const Instruction& instruction : m_aProgram) {
        double* out = instruction.out == RESULT ? results : slots + std::size_t{instruction.out} * BLOCK;
        instruction.kernel(instruction, address(instruction.a), address(instruction.b), out, failed.data(),
                           count);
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
