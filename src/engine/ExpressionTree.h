#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The splits that the evaluator makes of one text, made once: every part becomes a node, either a
// leaf (the variable or a number) or a table entry with its left and right part. Nodes are stored
// so that a node's children come after it; evaluating from the last node to the first therefore
// meets every child before its parent, without recursion however deep the text nests.
class CExpressionTree {
public:
    static constexpr std::int32_t VARIABLE = -1;
    static constexpr std::int32_t NUMBER = -2;

    struct CNode {
        std::int32_t m_nKind;   // VARIABLE, NUMBER or a row of OperatorRow
        std::uint32_t m_nLeft;  // children of a row
        std::uint32_t m_nRight;
        double m_dNumber;  // value of a NUMBER leaf
    };

    // Splits text exactly as the evaluator does: one layer of enclosing brackets is stripped from
    // each part, the part is split at FindTopLevelOperator's name, a part without one is a leaf.
    // A function with nothing on its left gets the multiplier 1.
    CExpressionTree(std::string_view text, std::string_view variable);

    const std::vector<CNode>& Nodes() const { return m_aNodes; }  // node 0 is the whole text

    // The value at x, false where a table entry fails (as EvaluateExpression decides).
    bool Evaluate(double x, double& result) const;

private:
    std::vector<CNode> m_aNodes;
};
