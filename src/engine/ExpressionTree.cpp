/*
 * Turns a text into a flat array of nodes by splitting parts taken from an explicit stack, then
 * computes a value by walking that array backwards. The constructor does all the reading of the
 * text; Evaluate only reads the nodes, so one tree serves many values of x. Node 0 is the root,
 * and its value becomes the result.
 */
#include "engine/ExpressionTree.h"

#include <cstring>

#include "engine/OperatorRows.h"
#include "engine/Operators.h"
#include "engine/SplitIndex.h"
#include "platform/NumberText.h"

CExpressionTree::CExpressionTree(std::string_view text, std::string_view variable) {
    const CSplitIndex index(text);
    struct CPart {
        std::size_t m_nBegin;
        std::size_t m_nEnd;
        std::uint32_t m_nNode;
    };
    std::vector<CPart> pending;
    m_aNodes.push_back({});
    pending.push_back({0, text.size(), 0});

    while (!pending.empty()) {
        auto [begin, end, node] = pending.back();
        pending.pop_back();

        // one layer of enclosing brackets is stripped, never more
        if (index.IsWrapped(begin, end)) {
            ++begin, --end;
        }
        CSplitIndex::CSplit split{};
        if (!index.FindSplit(begin, end, split)) {
            // leaf: the variable, byte for byte, or the number the text begins with
            const std::string_view leaf = text.substr(begin, end - begin);
            if (leaf == variable) {
                m_aNodes[node] = {VARIABLE, 0, 0, 0.0};
            } else {
                m_aNodes[node] = {NUMBER, 0, 0, ReadLeadingNumber(leaf)};
            }
            continue;
        }

        // Both children go to the end of the array, so their indices exceed the parent's: the root
        // 0 gets 1 and 2. Evaluate's backward walk relies on this.
        const auto left = static_cast<std::uint32_t>(m_aNodes.size());
        const auto right = left + 1;
        m_aNodes[node] = {split.m_nIndex, left, right, 0.0};
        m_aNodes.push_back({});
        m_aNodes.push_back({});
        const std::size_t rightBegin =
            split.m_nPosition + g_aOperators[static_cast<std::size_t>(split.m_nIndex)].size();
        // Only functions get the 1; another operator with nothing before it queues an empty part,
        // which becomes a leaf.
        if (split.m_nIndex >= FIRST_FUNCTION && split.m_nPosition == begin) {
            // a function with nothing on its left multiplies by 1
            m_aNodes[left] = {NUMBER, 0, 0, 1.0};
        } else {
            pending.push_back({begin, split.m_nPosition, left});
        }
        pending.push_back({rightBegin, end, right});
    }
}

bool CExpressionTree::Evaluate(double x, double& result) const {
    std::vector<double> values(m_aNodes.size());
    for (std::size_t i = m_aNodes.size(); i-- > 0;) {
        const CNode& node = m_aNodes[i];
        if (node.m_nKind == VARIABLE) {
            values[i] = x;
        } else if (node.m_nKind == NUMBER) {
            values[i] = node.m_dNumber;
        } else if (!ApplyOperator(node.m_nKind, values[node.m_nLeft], values[node.m_nRight], values[i])) {
            // One failing row fails the whole text, even where its value would be multiplied by 0.
            return false;
        }
    }
    result = rows::CanonicalResult(values[0]);
    return true;
}
