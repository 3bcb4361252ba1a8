#include "engine/ExpressionTree.h"

#include <cstring>

#include "engine/OperatorRows.h"
#include "engine/Operators.h"
#include "engine/SplitIndex.h"
#include "platform/NumberText.h"

CExpressionTree::CExpressionTree(std::string_view text, std::string_view variable) {
    const CSplitIndex index(text);
    struct Part {
        std::size_t begin;
        std::size_t end;
        std::uint32_t node;
    };
    std::vector<Part> pending;
    m_aNodes.push_back({});
    pending.push_back({0, text.size(), 0});

    while (!pending.empty()) {
        auto [begin, end, node] = pending.back();
        pending.pop_back();

        // one layer of enclosing brackets is stripped, never more
        if (index.IsWrapped(begin, end)) {
            ++begin, --end;
        }
        CSplitIndex::Split split{};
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

        const auto left = static_cast<std::uint32_t>(m_aNodes.size());
        const auto right = left + 1;
        m_aNodes[node] = {split.index, left, right, 0.0};
        m_aNodes.push_back({});
        m_aNodes.push_back({});
        const std::size_t rightBegin =
            split.position + g_aOperators[static_cast<std::size_t>(split.index)].size();
        if (split.index >= FIRST_FUNCTION && split.position == begin) {
            // a function with nothing on its left multiplies by 1
            m_aNodes[left] = {NUMBER, 0, 0, 1.0};
        } else {
            pending.push_back({begin, split.position, left});
        }
        pending.push_back({rightBegin, end, right});
    }
}

bool CExpressionTree::Evaluate(double x, double& result) const {
    std::vector<double> values(m_aNodes.size());
    for (std::size_t i = m_aNodes.size(); i-- > 0;) {
        const Node& node = m_aNodes[i];
        if (node.kind == VARIABLE) {
            values[i] = x;
        } else if (node.kind == NUMBER) {
            values[i] = node.number;
        } else if (!ApplyOperator(node.kind, values[node.left], values[node.right], values[i])) {
            return false;
        }
    }
    result = rows::CanonicalResult(values[0]);
    return true;
}
