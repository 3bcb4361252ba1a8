// The pointer's readout: coordinates at known pixels, the value of a shown explicit graph.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "document/KurvexDoc.h"
#include "engine/CompiledExpression.h"
#include "platform/NumberText.h"
#include "platform/RecordingDeviceContext.h"
#include "view/CoordinateReadout.h"
#include "view/ExpressionCache.h"
#include "view/SheetDrawing.h"

namespace {

constexpr std::int32_t WIDTH = 800;
constexpr std::int32_t HEIGHT = 600;

// The mapping the drawing itself builds for doc on an 800 by 600 client area at dpi.
CSheetMapping DrawingMapping(const CKurvexDoc& doc, double dpi) {
    // The context supplies the resolution; taking the mapping from PrepareSheet keeps these tests
    // on the geometry that the drawing uses.
    CRecordingDeviceContext dc(dpi, dpi);
    return CSheetDrawing::PrepareSheet(dc, doc, WIDTH, HEIGHT);
}

struct PointCase {
    const char* name;
    bool inches;
    double zoom;
    CPoint pixel;
    const char* text;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of PointCase.
void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.name;
}

class PointTextTest : public testing::TestWithParam<PointCase> {};

TEST_P(PointTextTest, AtAKnownPixel) {
    const PointCase& c = GetParam();
    CKurvexDoc doc;
    doc.m_bInches = c.inches;
    doc.m_dZoom = c.zoom;
    CExpressionCache expressions;
    const CSheetPixels pixels(c.inches, 96.0, 96.0);
    // The document has no graphs, so Text gives the position. InchInside: pixel 520 is 542 units
    // (520 * 100 / 96, rounded), 126 right of the origin at 416, so x is 1.26 at zoom 100; row 290
    // is 302 units down, 10 above the origin at 312, so y is 0.10.
    EXPECT_EQ(CCoordinateReadout::Text(doc, expressions, DrawingMapping(doc, 96.0), pixels, c.pixel), c.text);
}

// 96 dpi: the inch sheet is 833 by 625 units with the origin at (416, -312), the centimetre sheet
// 2117 by 1588 with the origin at (1058, -794).
INSTANTIATE_TEST_SUITE_P(
    Sheet800By600, PointTextTest,
    testing::Values(PointCase{"InchTopLeft", true, 100.0, {0, 0}, "x=-4.16  y=3.12"},
                    PointCase{"InchBottomRight", true, 100.0, {799, 599}, "x=4.16  y=-3.12"},
                    PointCase{"InchInside", true, 100.0, {520, 290}, "x=1.26  y=0.10"},
                    PointCase{"InchZoomedTopLeft", true, 1000.0, {0, 0}, "x=-0.416  y=0.312"},
                    PointCase{"InchZoomedInside", true, 1000.0, {640, 123}, "x=0.251  y=0.184"},
                    PointCase{"CentimetreTopLeft", false, 100.0, {0, 0}, "x=-10.58  y=7.94"},
                    PointCase{"CentimetreCentre", false, 100.0, {400, 300}, "x=0.00  y=0.00"},
                    PointCase{"CentimetreBottomRight", false, 100.0, {799, 599}, "x=10.56  y=-7.91"},
                    PointCase{"CentimetreZoomedInside", false, 1000.0, {520, 290}, "x=0.318  y=0.027"},
                    PointCase{"InchZoomedOut", true, 1.0, {0, 0}, "x=-416  y=312"}),
    [](const testing::TestParamInfo<PointCase>& row) { return std::string(row.param.name); });

// At every zoom, from the smallest to the largest the zoom keeps, neighbouring pixels read
// differently in both directions.
TEST(CoordinateReadoutTest, NeighbouringPixelsDiffer) {
    for (const bool inches : {true, false}) {
        // The extreme zooms reach the form with significant digits, the middle ones the form with
        // fixed decimals.
        for (const double zoom : {1e-290, 0.001, 0.37, 100.0, 7777.0, 1e9, 1e15, 1e290}) {
            SCOPED_TRACE(testing::Message() << (inches ? "inch " : "centimetre ") << zoom);
            CKurvexDoc doc;
            doc.m_bInches = inches;
            doc.m_dZoom = zoom;
            // A dragged sheet, so that the columns are not placed evenly about the origin.
            doc.m_nOffsetX = 17;
            const CSheetMapping mapping = DrawingMapping(doc, 96.0);
            const CSheetPixels pixels(inches, 96.0, 96.0);
            // The two blanks between the coordinates are the separator; if Text's format loses
            // them, yPart's substr throws.
            const auto xPart = [&](std::int32_t px) {
                const std::string text = CCoordinateReadout::PointText(mapping, pixels, CPoint{px, 0});
                return text.substr(0, text.find("  "));
            };
            const auto yPart = [&](std::int32_t py) {
                const std::string text = CCoordinateReadout::PointText(mapping, pixels, CPoint{0, py});
                return text.substr(text.find("  "));
            };
            for (std::int32_t px = 1; px < WIDTH; ++px) {
                // ASSERT ends the test at the first pair that reads alike, instead of reporting
                // hundreds of them.
                ASSERT_NE(xPart(px - 1), xPart(px)) << "pixel " << px;
            }
            for (std::int32_t py = 1; py < HEIGHT; ++py) {
                ASSERT_NE(yPart(py - 1), yPart(py)) << "pixel " << py;
            }
            // And no more decimals than that needs: one fewer would join two neighbours somewhere.
            const double perPixel = pixels.UnitsPerPixelX() / zoom;
            const int decimals = CCoordinateReadout::DecimalsFor(perPixel);
            // With no decimals there is none to take away, and above MAX_DECIMALS the fixed form
            // is not what is being checked. At zoom 100 on the inch sheet a pixel is 0.0104, which
            // takes two decimals; with one, many neighbours fall on the same tenth.
            if (decimals >= 1 && decimals <= CCoordinateReadout::MAX_DECIMALS) {
                bool joined = false;
                for (std::int32_t px = 1; px < WIDTH && !joined; ++px) {
                    // One joined pair is enough to show that the last decimal is needed, so the
                    // loop stops there.
                    joined = FormatFixed(mapping.GraphX(pixels.LogicalX(px - 1)), decimals - 1) ==
                             FormatFixed(mapping.GraphX(pixels.LogicalX(px)), decimals - 1);
                }
                EXPECT_TRUE(joined);
            }
        }
    }
}

struct FormatCase {
    const char* name;
    double value;
    double perPixel;
    const char* text;
};

class FormatCoordinateTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatCoordinateTest, Formats) {
    EXPECT_EQ(CCoordinateReadout::FormatCoordinate(GetParam().value, GetParam().perPixel), GetParam().text);
}

// The last decimal place must be smaller than a pixel, not equal to it: 0.0104 is above 0.01 and
// takes two decimals, while 0.01 itself takes three and 3.0 takes none. A value that rounds to
// zero loses its minus sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatCoordinateTest,
    testing::Values(FormatCase{"Hundredths", 1.25, 0.0104, "1.25"},
                    FormatCase{"ExactlyAHundredthNeedsThree", 1.25, 0.01, "1.250"},
                    FormatCase{"Thousandths", -0.5, 0.00104, "-0.500"},
                    FormatCase{"WholeNumbers", 1234.4, 3.0, "1234"},
                    FormatCase{"NoNegativeZero", -0.001, 0.0104, "0.00"},
                    FormatCase{"NoNegativeWholeZero", -0.2, 3.0, "0"},
                    FormatCase{"HugeValueInSignificantDigits", 4.16e292, 1.04e290, "4.16e+292"},
                    FormatCase{"TinyPixelInSignificantDigits", 4.1629e-288, 1.04e-290, "4.16e-288"},
                    FormatCase{"NotANumber", std::nan(""), 0.01, "nan"}),
    [](const testing::TestParamInfo<FormatCase>& row) { return std::string(row.param.name); });

// The resolution is part of the case because some points are hit at one dpi only. At 100 dpi pixel
// 400 is exactly x = 0, as LogarithmAtZero needs; at 96 dpi it is unit 417 with the origin at 416,
// so x would be 0.01.
struct ValueCase {
    const char* name;
    bool inches;
    double zoom;
    double dpi;
    const char* expression;
    const char* variable;
    CPoint pixel;
    const char* text;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueTextTest : public testing::TestWithParam<ValueCase> {};

// One explicit graph shown: the pane reads the graph's value at the pointer's x.
TEST_P(ValueTextTest, OfTheShownGraph) {
    const ValueCase& c = GetParam();
    CKurvexDoc doc;
    doc.m_bInches = c.inches;
    doc.m_dZoom = c.zoom;
    CGraph graph;
    graph.m_strExpr = c.expression;
    graph.m_strVar = c.variable;
    // A default graph takes index 0, so the expected text can come only from following m_nCurrent
    // to index 1.
    doc.m_graphs.SetAtGrow(0, CGraph{});
    doc.m_graphs.SetAtGrow(1, graph);
    doc.m_nCurrent = 1;
    doc.m_bShowAll = false;
    CExpressionCache expressions;
    const CSheetPixels pixels(c.inches, c.dpi, c.dpi);
    const CSheetMapping mapping = DrawingMapping(doc, c.dpi);
    EXPECT_EQ(CCoordinateReadout::Text(doc, expressions, mapping, pixels, c.pixel), c.text);
    // Just the current graph's expression is compiled; the one at index 0 adds no entry.
    EXPECT_EQ(expressions.Size(), 1U);
}

// SquareInch reads x = 1.26 as in InchInside, and 1.26 squared is 1.5876, shown as 1.59. The value
// is rounded to the pixel size as x is, so the tenfold zoom gives three decimals: 0.635 squared is
// 0.403. Where the function has no value, words replace the equals sign and the number. The typed
// text and the variable may differ in letter case, as with t and T.
INSTANTIATE_TEST_SUITE_P(
    Graphs, ValueTextTest,
    testing::Values(
        ValueCase{"SquareInch", true, 100.0, 96.0, "x^2", "x", {520, 290}, "f(1.26)=1.59"},
        ValueCase{"SquareCentimetreZoomed", false, 1000.0, 96.0, "x^2", "x", {640, 123}, "f(0.635)=0.403"},
        ValueCase{"AsTypedWithBlanks", true, 100.0, 96.0, "X ^ 2", "x", {0, 0}, "f(-4.16)=17.31"},
        ValueCase{"OtherVariableLetter", true, 100.0, 96.0, "t*2+1", "T", {520, 290}, "f(1.26)=3.52"},
        ValueCase{
            "SquareRootOfANegative", true, 100.0, 96.0, "sqrt(x)", "x", {0, 0}, "f(-4.16) не определена"},
        ValueCase{"LogarithmAtZero", true, 100.0, 100.0, "ln(x)", "x", {400, 300}, "f(0.000) не определена"},
        ValueCase{"DivisionByZero", false, 100.0, 96.0, "1/(x-x)", "x", {520, 290}, "f(3.18) не определена"}),
    [](const testing::TestParamInfo<ValueCase>& row) { return std::string(row.param.name); });

// The value comes from the compiled form the drawing keeps: the drawing's cache entry is used, not
// a new one.
TEST(CoordinateReadoutTest, UsesTheDrawingsCompiledForm) {
    CKurvexDoc doc;
    CGraph graph;
    graph.m_strExpr = "sin(x)";
    // Upper case on purpose: the entry below is made with "x", so a lookup that kept the case
    // would add a second entry and fail the size check.
    graph.m_strVar = "X";
    doc.m_graphs.SetAtGrow(0, graph);
    doc.m_bShowAll = false;
    CExpressionCache expressions;
    // A reference into the cache, read again after Text has run, so it relies on the entry staying
    // in place.
    const CCheckedExpression& drawn = expressions.Get("sin(x)", "x");
    const CSheetPixels pixels(true, 96.0, 96.0);
    const CSheetMapping mapping = DrawingMapping(doc, 96.0);
    const std::string text = CCoordinateReadout::Text(doc, expressions, mapping, pixels, CPoint{520, 290});
    EXPECT_EQ(expressions.Size(), 1U);
    const double x = mapping.GraphX(pixels.LogicalX(520));
    // The divisor 100.0 is the zoom of a new document, which this test leaves unset; a different
    // default would break the comparison.
    EXPECT_EQ(text, CCoordinateReadout::ValueText(drawn.m_compiled, x, pixels.UnitsPerPixelX() / 100.0,
                                                  pixels.UnitsPerPixelY() / 100.0));
    // The literal stops both sides of the comparison above from being wrong together: sin(1.26) is
    // 0.952.
    EXPECT_EQ(text, "f(1.26)=0.95");
}

// All graphs shown, a current graph of another kind, or none: the pointer's position.
TEST(CoordinateReadoutTest, OtherwiseThePosition) {
    CKurvexDoc doc;
    CGraph explicitGraph;
    explicitGraph.m_strExpr = "x";
    CGraph polar;
    polar.m_nKind = GK_POLAR;
    polar.m_strExprR = "1";
    CGraph parametric;
    parametric.m_nKind = GK_PARAMETRIC;
    doc.m_graphs.SetAtGrow(0, explicitGraph);
    doc.m_graphs.SetAtGrow(1, polar);
    doc.m_graphs.SetAtGrow(2, parametric);
    CExpressionCache expressions;
    const CSheetPixels pixels(true, 96.0, 96.0);
    // One mapping serves all the cases, since the loop changes which graph is shown but not the
    // zoom, the offset or the units.
    const CSheetMapping mapping = DrawingMapping(doc, 96.0);
    const std::string position = "x=-4.16  y=3.12";
    struct Shown {
        bool showAll;
        std::int32_t current;
    };
    // In turn: all graphs shown though the current one is explicit, a polar graph, a parametric
    // graph, and index 3, which is past the last graph.
    for (const Shown shown : {Shown{true, 0}, Shown{false, 1}, Shown{false, 2}, Shown{false, 3}}) {
        SCOPED_TRACE(testing::Message() << shown.showAll << " " << shown.current);
        doc.m_bShowAll = shown.showAll;
        doc.m_nCurrent = shown.current;
        EXPECT_EQ(CCoordinateReadout::Text(doc, expressions, mapping, pixels, CPoint{0, 0}), position);
    }
    doc.m_bShowAll = false;
    doc.m_nCurrent = 0;
    // The control: the same document and pixel give a value once the explicit graph alone is
    // shown, so the positions above came from the settings.
    EXPECT_EQ(CCoordinateReadout::Text(doc, expressions, mapping, pixels, CPoint{0, 0}), "f(-4.16)=-4.16");
}

}  // namespace
