#include "analysis/Derivative.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Checker.h"
#include "engine/ExpressionTree.h"
#include "engine/Operators.h"
#include "platform/AsciiText.h"
#include "platform/CollectingMessageSink.h"
#include "platform/NumberText.h"

namespace {

constexpr std::int32_t LEAF_VARIABLE = CExpressionTree::VARIABLE;
constexpr std::int32_t LEAF_NUMBER = CExpressionTree::NUMBER;

// How tightly a part binds as the evaluator splits: the table's order, functions tighter than every
// binary operator, leaves tightest.
int Binding(std::int32_t kind) {
    if (kind < 0) {
        return OPERATOR_COUNT + 1;
    }
    return kind >= FIRST_FUNCTION ? FIRST_FUNCTION : kind;
}

// The parts of a derivative: a graph of terms in which a part used twice is stored once.
class CTermPool {
public:
    struct CTerm {
        std::int32_t m_nKind;  // LEAF_VARIABLE, LEAF_NUMBER or a row
        std::uint32_t m_nLeft;
        std::uint32_t m_nRight;  // a function's argument
        double m_dNumber;
    };

    std::uint32_t Number(double value) {
        if (value < 0.0) {
            return Binary(OP_SUBTRACT, Number(0.0), Number(-value));
        }
        return Add({LEAF_NUMBER, 0, 0, value});
    }
    std::uint32_t Variable() { return Add({LEAF_VARIABLE, 0, 0, 0.0}); }
    std::uint32_t Function(std::int32_t row, std::uint32_t argument) { return Add({row, 0, argument, 0.0}); }

    // A binary operator with the plainly redundant parts left out: 0*u, u*0, 1*u, u*1, 0+u, u+0,
    // u-0, u^1.
    std::uint32_t Binary(std::int32_t row, std::uint32_t left, std::uint32_t right) {
        switch (row) {
            case OP_ADD:
                if (IsNumber(left, 0.0)) {
                    return right;
                }
                if (IsNumber(right, 0.0)) {
                    return left;
                }
                break;
            case OP_SUBTRACT:
                if (IsNumber(right, 0.0)) {
                    return left;
                }
                break;
            case OP_MULTIPLY:
                if (IsNumber(left, 0.0) || IsNumber(right, 0.0)) {
                    return Number(0.0);
                }
                if (IsNumber(left, 1.0)) {
                    return right;
                }
                if (IsNumber(right, 1.0)) {
                    return left;
                }
                break;
            case OP_POWER:
                if (IsNumber(right, 1.0)) {
                    return left;
                }
                break;
            default:
                break;
        }
        return Add({row, left, right, 0.0});
    }

    bool IsNumber(std::uint32_t term, double value) const {
        return m_aTerms[term].m_nKind == LEAF_NUMBER && m_aTerms[term].m_dNumber == value;
    }
    const CTerm& At(std::uint32_t term) const { return m_aTerms[term]; }

    // The text of a term: a part is bracketed where the evaluator would otherwise split it apart,
    // and a "-", "/" or "^" operand of its own kind on either side, so that the grouping of those
    // chains does not matter (a chain of "+" or "*" has the same value either way).
    void Print(std::uint32_t root, const std::string& variable, std::string& out) const {
        // what is still to be written, last first: texts and terms, so that no recursion is needed
        // however deep the terms nest
        struct CPiece {
            std::string_view m_strText;
            std::uint32_t m_nTerm;
            bool m_bTerm;
        };
        std::vector<CPiece> pending{{{}, root, true}};
        const auto part = [&](std::uint32_t term, bool bBrackets) {
            if (bBrackets) {
                pending.push_back({")", 0, false});
            }
            pending.push_back({{}, term, true});
            if (bBrackets) {
                pending.push_back({"(", 0, false});
            }
        };
        while (!pending.empty() && out.size() <= MAX_DERIVATIVE_LENGTH) {
            const CPiece piece = pending.back();
            pending.pop_back();
            if (!piece.m_bTerm) {
                out += piece.m_strText;
                continue;
            }
            const CTerm& t = m_aTerms[piece.m_nTerm];
            const std::string_view name =
                t.m_nKind >= 0 ? g_aOperators[static_cast<std::size_t>(t.m_nKind)] : std::string_view();
            if (t.m_nKind == LEAF_VARIABLE) {
                out += variable;
            } else if (t.m_nKind == LEAF_NUMBER) {
                PrintNumber(t.m_dNumber, out);
            } else if (t.m_nKind >= FIRST_FUNCTION) {
                part(t.m_nRight, m_aTerms[t.m_nRight].m_nKind >= 0);
                pending.push_back({name, 0, false});
            } else {
                part(t.m_nRight, NeedsBrackets(t.m_nKind, t.m_nRight));
                pending.push_back({name, 0, false});
                part(t.m_nLeft, NeedsBrackets(t.m_nKind, t.m_nLeft));
            }
        }
    }

private:
    std::uint32_t Add(const CTerm& term) {
        m_aTerms.push_back(term);
        return static_cast<std::uint32_t>(m_aTerms.size() - 1);
    }

    bool NeedsBrackets(std::int32_t row, std::uint32_t child) const {
        const int childBinding = Binding(m_aTerms[child].m_nKind);
        if (childBinding != Binding(row)) {
            return childBinding < Binding(row);
        }
        return row == OP_SUBTRACT || row == OP_DIVIDE || row == OP_POWER;
    }

    // Digits and a point only: the checker takes no exponent. A number too large for a double reads
    // as infinity, as it did in the text it came from.
    static void PrintNumber(double value, std::string& out) {
        if (std::isinf(value)) {
            out += '1';
            out.append(310, '0');
            return;
        }
        std::array<char, 400> buffer{};
        const auto [end, error] =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
        out.append(buffer.data(), error == std::errc() ? end : buffer.data());
    }

    std::vector<CTerm> m_aTerms;
};

// d/dx of the splits of one checked text.
class CDifferentiator {
public:
    CDifferentiator(const CExpressionTree& tree, CTermPool& pool)
        : m_aNodes(tree.Nodes()),
          m_pool(pool),
          m_aCopies(m_aNodes.size()),
          m_aDerivatives(m_aNodes.size()),
          m_aHasVariable(m_aNodes.size()) {
        // children come after their parent, so the last node is done first
        for (std::size_t i = m_aNodes.size(); i-- > 0;) {
            const CExpressionTree::CNode& node = m_aNodes[i];
            m_aHasVariable[i] =
                node.m_nKind == LEAF_VARIABLE ||
                (node.m_nKind >= 0 && (m_aHasVariable[node.m_nLeft] || m_aHasVariable[node.m_nRight]));
        }
    }

    // The derivative of the whole text. Each node is done after its children (which come after it),
    // so no recursion is needed however deep the text nests.
    std::uint32_t Derive() {
        for (std::size_t i = m_aNodes.size(); i-- > 0;) {
            m_aCopies[i] = CopyOf(static_cast<std::uint32_t>(i));
            m_aDerivatives[i] = DerivativeOf(static_cast<std::uint32_t>(i));
        }
        return m_aDerivatives[0];
    }

private:
    std::uint32_t DerivativeOf(std::uint32_t i) {
        const CExpressionTree::CNode& node = m_aNodes[i];
        if (!m_aHasVariable[i]) {
            return m_pool.Number(0.0);
        }
        if (node.m_nKind == LEAF_VARIABLE) {
            return m_pool.Number(1.0);
        }
        const std::uint32_t l = node.m_nLeft;
        const std::uint32_t r = node.m_nRight;
        switch (node.m_nKind) {
            case OP_ADD:
                return Bin(OP_ADD, D(l), D(r));
            case OP_SUBTRACT:
                return Bin(OP_SUBTRACT, D(l), D(r));
            case OP_MULTIPLY:
                return Bin(OP_ADD, Bin(OP_MULTIPLY, D(l), Copy(r)), Bin(OP_MULTIPLY, Copy(l), D(r)));
            case OP_DIVIDE:
                if (!m_aHasVariable[r]) {
                    return Bin(OP_DIVIDE, D(l), Copy(r));
                }
                return Bin(OP_DIVIDE,
                           Bin(OP_SUBTRACT, Bin(OP_MULTIPLY, D(l), Copy(r)), Bin(OP_MULTIPLY, Copy(l), D(r))),
                           Bin(OP_POWER, Copy(r), Num(2.0)));
            case OP_POWER:
                return DerivePower(i);
            default:
                // a function: the multiplier on the left by the product rule, the argument by the chain rule
                return Bin(OP_ADD, Bin(OP_MULTIPLY, D(l), m_pool.Function(node.m_nKind, Copy(r))),
                           Bin(OP_MULTIPLY, Copy(l), Chain(node.m_nKind, Copy(r), D(r))));
        }
    }

    std::uint32_t Bin(std::int32_t row, std::uint32_t a, std::uint32_t b) { return m_pool.Binary(row, a, b); }
    std::uint32_t Num(double value) { return m_pool.Number(value); }
    std::uint32_t Fn(std::int32_t row, std::uint32_t argument) { return m_pool.Function(row, argument); }
    std::uint32_t Negative(std::uint32_t term) { return Bin(OP_SUBTRACT, Num(0.0), term); }

    // A done node as a term, the same splits, and its derivative: each made once however often the
    // derivative uses it.
    std::uint32_t Copy(std::uint32_t i) const { return m_aCopies[i]; }
    std::uint32_t D(std::uint32_t i) const { return m_aDerivatives[i]; }

    std::uint32_t CopyOf(std::uint32_t i) {
        const CExpressionTree::CNode& node = m_aNodes[i];
        std::uint32_t term = 0;
        if (node.m_nKind == LEAF_VARIABLE) {
            term = m_pool.Variable();
        } else if (node.m_nKind == LEAF_NUMBER) {
            term = Num(node.m_dNumber);
        } else if (node.m_nKind >= FIRST_FUNCTION) {
            term = Bin(OP_MULTIPLY, Copy(node.m_nLeft), Fn(node.m_nKind, Copy(node.m_nRight)));
        } else {
            term = Bin(node.m_nKind, Copy(node.m_nLeft), Copy(node.m_nRight));
        }
        return term;
    }

    // u^c: c*u^(c-1)*u'; c^v: c^v*lnc*v'; u^v: u^v*(v'*lnu+v*u'/u).
    std::uint32_t DerivePower(std::uint32_t i) {
        const CExpressionTree::CNode& node = m_aNodes[i];
        const std::uint32_t base = node.m_nLeft;
        const std::uint32_t exponent = node.m_nRight;
        if (!m_aHasVariable[exponent]) {
            return Bin(OP_MULTIPLY,
                       Bin(OP_MULTIPLY, Copy(exponent), Bin(OP_POWER, Copy(base), LessOne(exponent))),
                       D(base));
        }
        if (!m_aHasVariable[base]) {
            return Bin(OP_MULTIPLY, Bin(OP_MULTIPLY, Copy(i), Fn(OP_LN, Copy(base))), D(exponent));
        }
        return Bin(OP_MULTIPLY, Copy(i),
                   Bin(OP_ADD, Bin(OP_MULTIPLY, D(exponent), Fn(OP_LN, Copy(base))),
                       Bin(OP_DIVIDE, Bin(OP_MULTIPLY, Copy(exponent), D(base)), Copy(base))));
    }

    // The exponent less one: worked out for a number where the difference is exact (a whole number,
    // or one from 0.5 to 2), written out otherwise.
    std::uint32_t LessOne(std::uint32_t exponent) {
        const CExpressionTree::CNode& node = m_aNodes[exponent];
        if (node.m_nKind == LEAF_NUMBER) {
            const double c = node.m_dNumber;
            const bool whole = std::fabs(c) < 9007199254740992.0 && std::trunc(c) == c;
            if (whole || (c >= 0.5 && c <= 2.0)) {
                return Num(c - 1.0);
            }
        }
        return Bin(OP_SUBTRACT, Copy(exponent), Num(1.0));
    }

    // F'(u)*u' for the function of row.
    std::uint32_t Chain(std::int32_t row, std::uint32_t u, std::uint32_t du) {
        const auto onePlusSquare = [&] { return Bin(OP_ADD, Num(1.0), Bin(OP_POWER, u, Num(2.0))); };
        const auto rootOfOneLessSquare = [&] {
            return Fn(OP_SQRT, Bin(OP_SUBTRACT, Num(1.0), Bin(OP_POWER, u, Num(2.0))));
        };
        const auto overSquareOf = [&](std::int32_t function) {
            return Bin(OP_DIVIDE, du, Bin(OP_POWER, Fn(function, u), Num(2.0)));
        };
        switch (row) {
            case OP_ARCTG:
                return Bin(OP_DIVIDE, du, onePlusSquare());
            case OP_ARCCTG:
                return Negative(Bin(OP_DIVIDE, du, onePlusSquare()));
            case OP_CH:
                return Bin(OP_MULTIPLY, Fn(OP_SH, u), du);
            case OP_SH:
                return Bin(OP_MULTIPLY, Fn(OP_CH, u), du);
            case OP_CTH:
                return Negative(overSquareOf(OP_SH));
            case OP_TH:
                return overSquareOf(OP_CH);
            case OP_ARCCOS:
                return Negative(Bin(OP_DIVIDE, du, rootOfOneLessSquare()));
            case OP_ARCSIN:
                return Bin(OP_DIVIDE, du, rootOfOneLessSquare());
            case OP_SIN:
                return Bin(OP_MULTIPLY, Fn(OP_COS, u), du);
            case OP_COS:
                return Negative(Bin(OP_MULTIPLY, Fn(OP_SIN, u), du));
            case OP_CTG:
                return Negative(overSquareOf(OP_SIN));
            case OP_TG:
                return overSquareOf(OP_COS);
            case OP_LN:
                return Bin(OP_DIVIDE, du, u);
            case OP_LG:
                return Bin(OP_DIVIDE, du, Bin(OP_MULTIPLY, u, Fn(OP_LN, Num(10.0))));
            case OP_EXP:
                return Bin(OP_MULTIPLY, Fn(OP_EXP, u), du);
            case OP_ABS:
                return Bin(OP_DIVIDE, Bin(OP_MULTIPLY, du, u), Fn(OP_ABS, u));
            case OP_SQRT:
                return Bin(OP_DIVIDE, du, Bin(OP_MULTIPLY, Num(2.0), Fn(OP_SQRT, u)));
            default:
                return Num(0.0);
        }
    }

    const std::vector<CExpressionTree::CNode>& m_aNodes;
    CTermPool& m_pool;
    std::vector<std::uint32_t> m_aCopies;
    std::vector<std::uint32_t> m_aDerivatives;
    std::vector<bool> m_aHasVariable;
};
static_assert(OPERATOR_COUNT == 22, "every function row has its rule in CDifferentiator::Chain");

}  // namespace

CDerivativeResult DeriveExpression(const std::string& text, const std::string& variable) {
    CDerivativeResult result;
    const std::string lowered = AsciiLowerCase(variable);
    std::string checked = text;
    CCollectingMessageSink messages;
    if (!CheckExpression(checked, lowered, messages)) {
        result.m_strMessage = messages.Messages().empty() ? std::string() : messages.Messages().front();
        return result;
    }
    const CExpressionTree tree(checked, lowered);
    CTermPool pool;
    CDifferentiator differentiator(tree, pool);
    const std::uint32_t derivative = differentiator.Derive();
    pool.Print(derivative, lowered, result.m_strText);
    if (result.m_strText.size() > MAX_DERIVATIVE_LENGTH) {
        result.m_strText.clear();
        result.m_strMessage = "Ошибка.\nПроизводная длиннее " +
                              FormatInt(static_cast<long long>(MAX_DERIVATIVE_LENGTH)) + " символов.";
        return result;
    }
    result.m_bOk = true;
    return result;
}
