// The array operations the function list works with.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "document/GraphArray.h"

namespace {

CGraph Named(const std::string& expr) {
    CGraph graph;
    graph.m_strExpr = expr;
    return graph;
}

// The expressions of the records in order, joined by '|'.
std::string Exprs(const CGraphArray& graphs) {
    std::string text;
    for (std::int32_t i = 0; i < graphs.GetSize(); ++i) {
        // The separator keeps "a", "b" apart from "ab". An empty array and a single empty
        // expression both give empty text, so the tests check GetSize() where they expect no
        // records.
        text += (i == 0 ? "" : "|") + graphs.GetAt(i).m_strExpr;
    }
    return text;
}

CGraphArray ArrayOf(std::initializer_list<const char*> exprs) {
    CGraphArray graphs;
    for (const char* expr : exprs) {
        graphs.Add(Named(expr));
    }
    return graphs;
}

}  // namespace

TEST(GraphArray, AddAppendsACopyAndGivesItsIndex) {
    CGraphArray graphs;
    CGraph graph = Named("x");
    EXPECT_EQ(graphs.Add(graph), 0);
    // The same object is changed and added again; the array must hold copies, or both records
    // would end up with the last text.
    graph.m_strExpr = "y";
    EXPECT_EQ(graphs.Add(graph), 1);
    graph.m_strExpr = "changed afterwards";
    EXPECT_EQ(Exprs(graphs), "x|y");
}

TEST(GraphArray, RemoveAtMovesTheRestUp) {
    CGraphArray graphs = ArrayOf({"a", "b", "c", "d"});
    graphs.RemoveAt(1);
    EXPECT_EQ(Exprs(graphs), "a|c|d");
    // Indices refer to the shortened list: after "b" has gone, index 2 is "d", the last record.
    graphs.RemoveAt(2);
    EXPECT_EQ(Exprs(graphs), "a|c");
    graphs.RemoveAt(0);
    EXPECT_EQ(Exprs(graphs), "c");
    graphs.RemoveAt(0);
    EXPECT_EQ(graphs.GetSize(), 0);
}

TEST(GraphArray, SetSizeZeroRemovesEveryRecord) {
    CGraphArray graphs = ArrayOf({"a", "b"});
    graphs.SetSize(0);
    EXPECT_EQ(graphs.GetSize(), 0);
    // The next Add starts again at index 0.
    EXPECT_EQ(graphs.Add(Named("c")), 0);
    EXPECT_EQ(Exprs(graphs), "c");
}
