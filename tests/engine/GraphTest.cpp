/*
 * Pins the values a fresh CGraph starts with and the way it copies. Equality is checked over whole
 * records, then one copy is edited to show that its texts are its own.
 */
#include <gtest/gtest.h>

#include "document/Graph.h"

namespace {

TEST(Graph, DefaultRecordIsAnEmptyExplicitGraph) {
    const CGraph g;
    EXPECT_EQ(g.m_dStart, -3.0);
    EXPECT_EQ(g.m_dEnd, 3.0);
    EXPECT_EQ(g.m_dBreak, 10.0);
    EXPECT_EQ(g.m_dStep, 0.1);
    EXPECT_EQ(g.m_nKind, GK_EXPLICIT);
    EXPECT_EQ(g.m_crColor, 0u);
    EXPECT_TRUE(g.m_strExpr.empty() && g.m_strExprX.empty() && g.m_strExprY.empty() && g.m_strExprR.empty());
    EXPECT_EQ(g.m_nWidth, 2);
    EXPECT_EQ(g.m_strVar, "x");
    EXPECT_EQ(g.m_strVarT, "t");
    EXPECT_EQ(g.m_strVarA, "a");
    EXPECT_EQ(GK_PARAMETRIC, 1);
    EXPECT_EQ(GK_POLAR, 2);
}

TEST(Graph, CopyCarriesTheTextsOfEveryKindAndSharesNothing) {
    CGraph polar;
    polar.m_nKind = GK_POLAR;
    polar.m_strExprR = "1";
    polar.m_strExpr = "x^2";
    polar.m_strExprX = "cost";
    polar.m_strExprY = "sint";
    polar.m_strVar = "u";
    polar.m_crColor = MakeRgb(1, 2, 3);
    CGraph copy = polar;
    EXPECT_EQ(copy, polar);
    // Appending to one text and replacing another in the copy must leave polar at "x^2" and "a";
    // texts shared between the two records would show here.
    copy.m_strExpr += "+1";
    copy.m_strVarA = "b";
    EXPECT_EQ(polar.m_strExpr, "x^2");
    EXPECT_EQ(polar.m_strVarA, "a");
    CGraph assigned;
    assigned = polar;
    EXPECT_EQ(assigned, polar);
}

}  // namespace
