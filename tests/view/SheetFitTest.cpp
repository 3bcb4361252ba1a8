/*
 * Checks the search for a zoom and an offset that bring the shown graphs onto the sheet. GraphBox
 * samples the graphs of a document into one box in graph units, and Fit turns that box into a zoom
 * and an offset, which the tests feed back through CSheetPixels::Mapping to see where the corners
 * land. The table covers ordinary graphs of each kind, and the single tests cover poles, documents
 * without any point and a box shrunk to a point.
 */
#include "view/SheetFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "CaseName.h"
#include "document/KurvexDoc.h"
#include "view/ExpressionCache.h"

namespace {

// Puts the expressions into the fields that the kind uses. The second one counts only for a
// parametric graph, and callers pass an empty string otherwise; pen and break threshold keep their
// defaults.
CGraph Graph(int nKind, const char* pszFirst, const char* pszSecond, double dStart, double dEnd,
             double dStep) {
    CGraph graph;
    graph.m_nKind = nKind;
    switch (nKind) {
        case GK_EXPLICIT:
            graph.m_strExpr = pszFirst;
            break;
        case GK_PARAMETRIC:
            graph.m_strExprX = pszFirst;
            graph.m_strExprY = pszSecond;
            break;
        // Any other kind is filled in as polar, with the first expression as the radius.
        default:
            graph.m_strExprR = pszFirst;
            break;
    }
    graph.m_dStart = dStart;
    graph.m_dEnd = dEnd;
    graph.m_dStep = dStep;
    return graph;
}

struct CFitCase {
    const char* name;
    std::function<void(CKurvexDoc&)> m_setup;
    CGraphBox m_box;  // what the graphs cover
    // Wide enough for rounding in the steps. The polar circle needs 1e-4, because its samples miss
    // the topmost point by up to half a step of 0.0078125: 2 * (1 - cos 0.0039) is about 0.000015.
    double m_dTolerance = 1e-9;
};

void PrintTo(const CFitCase& c, std::ostream* os) {
    *os << c.name;
}

void Add(CKurvexDoc& doc, const CGraph& graph) {
    doc.m_graphs.SetAtGrow(doc.m_graphs.GetSize(), graph);
}

class SheetFitTable : public testing::TestWithParam<CFitCase> {};

// The box found, and every corner of it on the sheet after the fit, at two sizes and both units.
TEST_P(SheetFitTable, EveryShownGraphComesOntoTheSheet) {
    CKurvexDoc doc;
    // Empties the list, so that only the graphs of the case can count toward the box.
    doc.m_graphs.SetSize(0);
    GetParam().m_setup(doc);
    CExpressionCache expressions;
    CGraphBox box;
    // Fatal, since the box means nothing when no point was found.
    ASSERT_TRUE(CSheetFit::GraphBox(doc, expressions, box));
    const CGraphBox& expected = GetParam().m_box;
    EXPECT_NEAR(box.m_dLeft, expected.m_dLeft, GetParam().m_dTolerance);
    EXPECT_NEAR(box.m_dRight, expected.m_dRight, GetParam().m_dTolerance);
    EXPECT_NEAR(box.m_dBottom, expected.m_dBottom, GetParam().m_dTolerance);
    EXPECT_NEAR(box.m_dTop, expected.m_dTop, GetParam().m_dTolerance);
    for (const bool bInches : {true, false}) {
        // One wide and one tall sheet, so that either side can be the limit: the parabola's box of
        // 6 by 9 is held by its height at 800 by 600 and by its width at 300 by 700.
        for (const auto& [width, height] : {std::pair{800, 600}, std::pair{300, 700}}) {
            SCOPED_TRACE(testing::Message() << width << "x" << height << (bInches ? " inches" : " cm"));
            const CSheetPixels pixels(bInches, 96.0, 96.0);
            // The last argument of Fit is the current zoom. The boxes here have an extent in at
            // least one direction, so the zoom comes from the box instead.
            const CSheetFitResult fit = CSheetFit::Fit(box, pixels, width, height, 100.0);
            const CSheetMapping mapping = pixels.Mapping(width, height, fit.m_dZoom, fit.m_ptOffset);
            const CRect& sheet = mapping.Sheet();
            // Fit leaves a full MARGIN on each side, as the span check below shows. Asking for
            // only half of it here gives room for rounding in the offset.
            const double slackX = std::abs(sheet.right - sheet.left) * CSheetFit::MARGIN * 0.5;
            const double slackY = std::abs(sheet.top - sheet.bottom) * CSheetFit::MARGIN * 0.5;
            for (const double x : {box.m_dLeft, box.m_dRight}) {
                EXPECT_GE(mapping.MapX(x), sheet.left + slackX);
                EXPECT_LE(mapping.MapX(x), sheet.right - slackX);
            }
            for (const double y : {box.m_dBottom, box.m_dTop}) {
                EXPECT_LE(mapping.MapY(y), sheet.top - slackY);  // y upward: top is the largest
                EXPECT_GE(mapping.MapY(y), sheet.bottom + slackY);
            }
            // As large as fits: one side of the box spans the sheet less its margins.
            const double spanX =
                (box.m_dRight - box.m_dLeft) * fit.m_dZoom / std::abs(sheet.right - sheet.left);
            const double spanY =
                (box.m_dTop - box.m_dBottom) * fit.m_dZoom / std::abs(sheet.top - sheet.bottom);
            // Only the larger span has to fill the sheet. A level line has no height, so its spanY
            // is 0 and the width decides.
            EXPECT_NEAR(std::max(spanX, spanY), 1.0 - 2.0 * CSheetFit::MARGIN, 0.01);
        }
    }
}

// Boxes are given as left, right, bottom, top. Samples without a value count for neither
// direction: sqrt(x) from -4 to 4 starts its box at 0, not at -4.
const CFitCase CASES[] = {
    {"Parabola", [](CKurvexDoc& doc) { Add(doc, Graph(GK_EXPLICIT, "x^2", "", -3, 3, 0.1)); }, {-3, 3, 0, 9}},
    {"FarFromTheOrigin",
     [](CKurvexDoc& doc) { Add(doc, Graph(GK_EXPLICIT, "X+1000", "", 500, 510, 0.5)); },
     {500, 510, 1500, 1510}},
    {"TwoGraphsTogether",
     [](CKurvexDoc& doc) {
         // The box is the union: x from 0 to 1 covers heights 0 to 1, x-5 from -2 to 0 covers -7
         // to -5, together -2 to 1 across and -7 to 1 upward.
         Add(doc, Graph(GK_EXPLICIT, "x", "", 0, 1, 0.25));
         Add(doc, Graph(GK_EXPLICIT, "x-5", "", -2, 0, 0.5));
     },
     {-2, 1, -7, 1}},
    {"OnlyTheCurrentOneWhenOneIsShown",
     [](CKurvexDoc& doc) {
         Add(doc, Graph(GK_EXPLICIT, "x", "", 0, 1, 0.25));
         Add(doc, Graph(GK_EXPLICIT, "x-5", "", -2, 0, 0.5));
         doc.m_bShowAll = false;
         // The same two graphs as above, but with one shown only index 1 counts, so the box
         // shrinks to that of x-5.
         doc.m_nCurrent = 1;
     },
     {-2, 0, -7, -5}},
    {"PolarCircle",
     [](CKurvexDoc& doc) { Add(doc, Graph(GK_POLAR, "2", "", 0, 6.25, 0.0078125)); },
     {-2, 2, -2, 2},
     1e-4},
    {"ParametricLine",
     [](CKurvexDoc& doc) { Add(doc, Graph(GK_PARAMETRIC, "2*t", "1-t", 0, 1, 0.125)); },
     {0, 2, 0, 1}},
    {"LevelLineHasNoHeight",
     [](CKurvexDoc& doc) { Add(doc, Graph(GK_EXPLICIT, "2", "", -1, 3, 0.5)); },
     {-1, 3, 2, 2}},
    {"GapsAreLeftOut",
     [](CKurvexDoc& doc) { Add(doc, Graph(GK_EXPLICIT, "sqrt(x)", "", -4, 4, 1)); },
     {0, 4, 0, 2}},
};

INSTANTIATE_TEST_SUITE_P(Graphs, SheetFitTable, testing::ValuesIn(CASES), CCaseName{});

// The range holds two poles of the tangent, near -1.57 and 1.57. With a step of 0.001 some samples
// next to them reach the thousands, and a box around all values would press the rest of the curve
// flat.
TEST(SheetFit, PolesDoNotShrinkTheSheetToNothing) {
    CKurvexDoc doc;
    doc.m_graphs.SetSize(0);
    Add(doc, Graph(GK_EXPLICIT, "tg(x)", "", -4.6, 4.6, 0.001));
    CExpressionCache expressions;
    CGraphBox box;
    ASSERT_TRUE(CSheetFit::GraphBox(doc, expressions, box));
    EXPECT_DOUBLE_EQ(box.m_dLeft, -4.6);
    // Only heights are trimmed, the range across stays whole. The end is compared loosely because
    // 9200 steps of 0.001 do not add up exactly.
    EXPECT_NEAR(box.m_dRight, 4.6, 1e-9);
    // The middle 98 % of the values, not the thousands next to the poles.
    EXPECT_GT(box.m_dTop, 10.0);
    // The limits are wide on purpose. The top 1 % of a range of 9.2 is 0.092, or 0.046 beside each
    // pole, where the tangent is about 1 / 0.046 = 22.
    EXPECT_LT(box.m_dTop, 200.0);
    EXPECT_LT(box.m_dBottom, -10.0);
    EXPECT_GT(box.m_dBottom, -200.0);
}

TEST(SheetFit, NothingToFitWithoutAPoint) {
    CKurvexDoc doc;
    doc.m_graphs.SetSize(0);
    CExpressionCache expressions;
    CGraphBox box;
    EXPECT_FALSE(CSheetFit::GraphBox(doc, expressions, box));
    Add(doc, Graph(GK_EXPLICIT, "sqrt(0-1-x^2)", "", -1, 1, 0.1));
    Add(doc, Graph(GK_EXPLICIT, "(x", "", -1, 1, 0.1));
    // The first graph has the root of a negative number at every x and the second does not parse,
    // so neither yields a point and the answer is the same as for an empty list.
    EXPECT_FALSE(CSheetFit::GraphBox(doc, expressions, box));
}

// A box without width or height gives nothing to work out a zoom from, so the one passed in, 150,
// must come back unchanged. Only the offset moves: the point (2, -1) goes to (200, -150), the
// middle of a sheet of 400 by 300 units, to within a unit of rounding.
TEST(SheetFit, APointKeepsTheZoomAndComesToTheCentre) {
    const CSheetPixels pixels(true, 100.0, 100.0);
    const CSheetFitResult fit = CSheetFit::Fit({2, 2, -1, -1}, pixels, 400, 300, 150.0);
    EXPECT_EQ(fit.m_dZoom, 150.0);
    const CSheetMapping mapping = pixels.Mapping(400, 300, fit.m_dZoom, fit.m_ptOffset);
    EXPECT_NEAR(mapping.MapX(2), 200, 1.0);
    EXPECT_NEAR(mapping.MapY(-1), -150, 1.0);
}

}  // namespace
