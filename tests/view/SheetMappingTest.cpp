/*
 * Checks how a document's units, drag offset and sheet size in pixels become logical sheet
 * coordinates, one named case per row. The parameterized test fills a document, lets PrepareSheet
 * set the device context's map mode and return the mapping, then compares the rectangle, origin
 * and one mapped point with fixed numbers. Logical units are hundredths of an inch or of a
 * centimetre, and y grows upward, so the bottom of a sheet is negative. A separate test gives the
 * mapping products near the limit of a double.
 */
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "document/KurvexDoc.h"
#include "platform/RecordingDeviceContext.h"
#include "view/SheetDrawing.h"
#include "view/SheetMapping.h"

namespace {

struct MappingCase {
    std::string name;
    bool inches;
    double dpi;
    // In pixels: at 96 dpi, 800 of them make 800 / 96 * 100 = 833 logical units, and half of 833
    // truncates to an origin at 416.
    std::int32_t width;
    std::int32_t height;
    // In pixels, y counted downward: 20 at 100 dpi takes the origin from -300 to -320.
    std::int32_t offsetX;
    std::int32_t offsetY;
    CRect sheet;
    // Wider than the offsets, because half a sheet plus an offset at the 32-bit limit no longer
    // fits in 32 bits: 400 + 2147483647 = 2147484047.
    std::int64_t cx;
    std::int64_t cy;
    double markUnit;
    double x;  // a graph point and where it lands
    double y;
    double mappedX;
    double mappedY;
};

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(SheetMappingTest, SheetOriginAndPoints) {
    const MappingCase& c = GetParam();
    CKurvexDoc doc;
    doc.m_bInches = c.inches;
    doc.m_nOffsetX = c.offsetX;
    doc.m_nOffsetY = c.offsetY;
    CRecordingDeviceContext dc(c.dpi, c.dpi);
    const CSheetMapping mapping = CSheetDrawing::PrepareSheet(dc, doc, c.width, c.height);
    EXPECT_EQ(dc.GetMapMode(), c.inches ? MapMode::Inches : MapMode::Centimetres);
    EXPECT_EQ(mapping.Sheet(), c.sheet);
    EXPECT_EQ(mapping.OriginX(), c.cx);
    EXPECT_EQ(mapping.OriginY(), c.cy);
    EXPECT_EQ(mapping.MarkUnit(), c.markUnit);
    // The sum of origin and scaled point is truncated, not the product alone. For x = -0.007 that
    // is 400 - 0.7 = 399.3, so 399; for y = 0.007 it is -300 + 0.7 = -299.3, so -299, where
    // rounding down would give -300.
    EXPECT_EQ(mapping.MapX(c.x), c.mappedX);
    EXPECT_EQ(mapping.MapY(c.y), c.mappedY);
    // The inverse brings a whole point back.
    EXPECT_DOUBLE_EQ(mapping.GraphX(mapping.MapX(1.0)), 1.0);
    // Drawing converts the offset for itself only.
    EXPECT_EQ(doc.m_nOffsetX, c.offsetX);
    EXPECT_EQ(doc.m_nOffsetY, c.offsetY);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetMappingTest,
    ::testing::Values(
        MappingCase{
            "InchesAt100Dpi", true, 100, 800, 600, 0, 0, {0, 0, 800, -600}, 400, -300, 1.0, 1, 1, 500, -200},
        MappingCase{"CentimetresAt100Dpi",
                    false,
                    100,
                    800,
                    600,
                    0,
                    0,
                    {0, 0, 2032, -1524},
                    1016,
                    -762,
                    2.51,
                    1,
                    1,
                    1116,
                    -662},
        MappingCase{"TruncatesTowardZero",
                    true,
                    100,
                    800,
                    600,
                    0,
                    0,
                    {0, 0, 800, -600},
                    400,
                    -300,
                    1.0,
                    -0.007,
                    0.007,
                    399,
                    -299},
        MappingCase{"OddHeightHalvesTowardZero",
                    true,
                    100,
                    801,
                    601,
                    0,
                    0,
                    {0, 0, 801, -601},
                    400,
                    -300,
                    1.0,
                    0,
                    0,
                    400,
                    -300},
        MappingCase{"DragRightAndDown",
                    true,
                    100,
                    800,
                    600,
                    10,
                    20,
                    {0, 0, 800, -600},
                    410,
                    -320,
                    1.0,
                    0,
                    0,
                    410,
                    -320},
        MappingCase{
            "At96Dpi", true, 96, 800, 600, 0, 0, {0, 0, 833, -625}, 416, -312, 1.0, 0.5, -0.5, 466, -362},
        MappingCase{"DamagedOffsetStaysOutOf32Bits",
                    true,
                    100,
                    800,
                    600,
                    2147483647,
                    -2147483647,
                    {0, 0, 800, -600},
                    2147484047LL,
                    2147483347LL,
                    1.0,
                    0,
                    0,
                    2147484047.0,
                    2147483347.0}),
    CCaseName{});

TEST(SheetMapping, HugeProductsStayDoubles) {
    const CSheetMapping mapping({0, 0, 800, -600}, {0, 0}, 100.0, true);
    EXPECT_EQ(mapping.MapY(1e300), 1e302);
    // 1e307 * 100 passes the largest double, about 1.8e308, so the result has to be an infinity; a
    // detour through an integer type would be undefined for such values.
    EXPECT_EQ(mapping.MapY(1e307), HUGE_VAL);
    EXPECT_EQ(mapping.MapX(-1e307), -HUGE_VAL);
}

}  // namespace
