#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "document/Graph.h"

// The document's graphs: an ordered, 0-based array of records held by value.
class CGraphArray {
public:
    std::int32_t GetSize() const { return static_cast<std::int32_t>(m_aGraphs.size()); }

    // A copy of record i; 0 <= i < GetSize().
    CGraph GetAt(std::int32_t i) const { return m_aGraphs.at(static_cast<std::size_t>(i)); }

    // Assigns a copy of graph to record i, first growing the array with default records when i is
    // at or past the end (i == GetSize() appends).
    void SetAtGrow(std::int32_t i, const CGraph& graph) {
        const auto index = static_cast<std::size_t>(i);
        if (index >= m_aGraphs.size()) {
            m_aGraphs.resize(index + 1);
        }
        m_aGraphs[index] = graph;
    }
    // The same, taking over graph's texts instead of copying them (the file reader's scratch record).
    void SetAtGrow(std::int32_t i, CGraph&& graph) {
        const auto index = static_cast<std::size_t>(i);
        if (index >= m_aGraphs.size()) {
            m_aGraphs.resize(index + 1);
        }
        m_aGraphs[index] = std::move(graph);
    }

    // Record i for replacing it in full; 0 <= i < GetSize().
    CGraph& ElementAt(std::int32_t i) { return m_aGraphs.at(static_cast<std::size_t>(i)); }
    const CGraph& ElementAt(std::int32_t i) const { return m_aGraphs.at(static_cast<std::size_t>(i)); }

    // Appends a copy of graph at the end; its index.
    std::int32_t Add(const CGraph& graph) {
        m_aGraphs.push_back(graph);
        return GetSize() - 1;
    }

    // Removes record i; the records after it move up by one and keep their order. 0 <= i < GetSize().
    void RemoveAt(std::int32_t i) {
        m_aGraphs.erase(m_aGraphs.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(i)));
    }

    // Only SetSize(0) is used: it removes every record.
    void SetSize(std::int32_t count) { m_aGraphs.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

    friend bool operator==(const CGraphArray&, const CGraphArray&) = default;

private:
    std::size_t CheckedIndex(std::int32_t i) const {
        (void)m_aGraphs.at(static_cast<std::size_t>(i));  // the same bounds check as GetAt
        return static_cast<std::size_t>(i);
    }

    std::vector<CGraph> m_aGraphs;
};
