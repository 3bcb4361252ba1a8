// What every device context does, whatever it draws on: the recording fake and the QPainter
// adapter both run these.
#include "DeviceContextContract.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// One point in device pixels and the logical point it must become. For the 800 by 600 client at 96
// dpi in centimetres, x is 800 * 254 / 96 = 2116.67, so 2117, and y is 600 * 254 / 96 = 1587.5, so
// -1588. Pixels mode neither scales nor negates. The two resolutions are separate so that a mix-up
// of the axes shows.
struct CConversionCase {
    const char* name;
    double dpiX;
    double dpiY;
    MapMode mode;
    CPoint device;
    CPoint logical;
};

// Expected values worked out by hand: units = device * (100 or 254) / dpi, y negated, halves away
// from zero, and a result beyond 32 bits stopped at the end of the range.
const CConversionCase CONVERSIONS[] = {
    {"Inch96Origin", 96, 96, MapMode::Inches, {0, 0}, {0, 0}},
    {"Inch96Client", 96, 96, MapMode::Inches, {800, 600}, {833, -625}},
    {"Inch96HalfInch", 96, 96, MapMode::Inches, {48, 48}, {50, -50}},
    {"Inch96OnePixel", 96, 96, MapMode::Inches, {1, 1}, {1, -1}},
    {"Inch96Negative", 96, 96, MapMode::Inches, {-10, -10}, {-10, 10}},
    {"Inch96OffsetDrag", 96, 96, MapMode::Inches, {10, 20}, {10, -21}},
    {"Cm96Client", 96, 96, MapMode::Centimetres, {800, 600}, {2117, -1588}},
    {"Cm96OneInch", 96, 96, MapMode::Centimetres, {96, 96}, {254, -254}},
    {"Cm96OnePixel", 96, 96, MapMode::Centimetres, {1, 1}, {3, -3}},
    {"Inch100Client", 100, 100, MapMode::Inches, {800, 600}, {800, -600}},
    {"Inch100OddHeight", 100, 100, MapMode::Inches, {801, 601}, {801, -601}},
    {"Cm100Client", 100, 100, MapMode::Centimetres, {800, 600}, {2032, -1524}},
    {"Cm100Negative", 100, 100, MapMode::Centimetres, {-5, 5}, {-13, -13}},
    {"Pixels96", 96, 96, MapMode::Pixels, {5, -7}, {5, -7}},
    {"InchUnequalDpi", 96, 120, MapMode::Inches, {96, 120}, {100, -100}},
    {"Inch100Limits", 100, 100, MapMode::Inches, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}},
    {"Cm96BeyondRange", 96, 96, MapMode::Centimetres, {2000000000, -2000000000}, {INT32_MAX, INT32_MAX}},
    {"Cm96BeyondRangeNegative",
     96,
     96,
     MapMode::Centimetres,
     {-2000000000, 2000000000},
     {INT32_MIN, INT32_MIN}},
    {"Inch200Limits", 200, 200, MapMode::Inches, {INT32_MIN, INT32_MAX}, {-1073741824, -1073741824}},
};

TEST_P(DeviceContextContract, StartsInPixelsWithABlackHairlinePenAtTheOrigin) {
    auto dc = GetParam().make(96, 96);
    EXPECT_EQ(dc->GetMapMode(), MapMode::Pixels);
    EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{0, 0}));
    // Selecting a pen returns the one it replaces, so a throwaway pen is selected here just to
    // read the initial one.
    const CPen initial = dc->SelectPen({.width = 3, .color = MakeRgb(1, 2, 3)});
    EXPECT_EQ(initial, (CPen{.width = 1, .color = 0}));
}

TEST_P(DeviceContextContract, PolylineToEndsAtItsLastPoint) {
    auto dc = GetParam().make(96, 96);
    dc->SetMapMode(MapMode::Inches);
    dc->MoveTo(10, -10);
    // The second point repeats the first, which makes a segment of no length that must not disturb
    // the rest.
    const CPoint points[] = {{20, -20}, {20, -20}, {35, -12}, {-4, 7}};
    dc->PolylineTo(points, 4);
    EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{-4, 7}));
    // A count of 0 leaves the position alone, although the array holds points.
    dc->PolylineTo(points, 0);
    EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{-4, 7}));
    // The count decides, not the array: with 1 the position ends at the first point and the other
    // three are not taken.
    dc->PolylineTo(points, 1);
    EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{20, -20}));
}

TEST_P(DeviceContextContract, ConvertsDevicePixelsToLogicalUnits) {
    for (const CConversionCase& c : CONVERSIONS) {
        SCOPED_TRACE(c.name);
        // The resolution is given when a context is made, so each case needs a fresh one.
        auto dc = GetParam().make(c.dpiX, c.dpiY);
        dc->SetMapMode(c.mode);
        // The second point shows that the whole array is converted and that the origin stays at
        // zero in each mode and resolution of the table.
        CPoint points[2] = {c.device, {0, 0}};
        dc->DPtoLP(points, 2);
        EXPECT_EQ(points[0], c.logical);
        EXPECT_EQ(points[1], (CPoint{0, 0}));
    }
}

// The example sheets: 800 by 600 pixels at 100 dpi on the inch and the centimetre sheet, and a
// 1920 by 1080 screen at 96 dpi on the inch sheet.
TEST_P(DeviceContextContract, ConvertsTheClientRectangleOfEachExampleSheet) {
    struct CSheet {
        double dpi;
        MapMode mode;
        CPoint corner;
        CPoint expected;
    };
    // At 100 dpi a pixel is exactly one inch unit, so only the sign of y changes. At 96 dpi 1920 *
    // 100 / 96 = 2000 and 1080 * 100 / 96 = 1125, both without rounding.
    const CSheet sheets[] = {{100, MapMode::Inches, {800, 600}, {800, -600}},
                             {100, MapMode::Centimetres, {800, 600}, {2032, -1524}},
                             {96, MapMode::Inches, {1920, 1080}, {2000, -1125}}};
    for (const CSheet& sheet : sheets) {
        SCOPED_TRACE(sheet.dpi);
        auto dc = GetParam().make(sheet.dpi, sheet.dpi);
        dc->SetMapMode(sheet.mode);
        std::vector<CPoint> corners = {{0, 0}, sheet.corner};
        dc->DPtoLP(corners.data(), corners.size());
        EXPECT_EQ(corners[0], (CPoint{0, 0}));
        EXPECT_EQ(corners[1], sheet.expected);
    }
}

TEST_P(DeviceContextContract, KeepsTheMappingModeItWasGiven) {
    auto dc = GetParam().make(96, 96);
    // Inches comes twice, so going back to a mode used before is covered besides leaving the
    // initial one.
    for (MapMode mode : {MapMode::Inches, MapMode::Centimetres, MapMode::Pixels, MapMode::Inches}) {
        dc->SetMapMode(mode);
        EXPECT_EQ(dc->GetMapMode(), mode);
    }
}

TEST_P(DeviceContextContract, SelectingAPenReturnsThePreviousOneSoItCanBeRestored) {
    auto dc = GetParam().make(96, 96);
    const CPen black{.width = 1, .color = 0};
    const CPen graph{.width = 2, .color = MakeRgb(255, 0, 0)};
    const CPen thick{.width = 25, .color = MakeRgb(0, 0, 255)};
    // Holds the pen the context started with; it is selected again near the end, as drawing code
    // does when it restores a pen.
    const CPen previous = dc->SelectPen(black);
    EXPECT_EQ(dc->SelectPen(graph), black);
    // Selecting the pen that is already selected must return that same pen, not the one before it.
    EXPECT_EQ(dc->SelectPen(graph), graph);
    EXPECT_EQ(dc->SelectPen(thick), graph);
    EXPECT_EQ(dc->SelectPen(black), thick);
    EXPECT_EQ(dc->SelectPen(previous), black);
    EXPECT_EQ(dc->SelectPen(black), previous);
}

TEST_P(DeviceContextContract, CurrentPositionFollowsMoveToAndLineToOnly) {
    auto dc = GetParam().make(100, 100);
    dc->SetMapMode(MapMode::Inches);
    dc->MoveTo(10, -20);
    EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{10, -20}));
    dc->LineTo(300, -400);
    EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{300, -400}));
    // Changing the pen, drawing text, setting its transparency and filling a rectangle all come
    // between two reads of the position, which must not move.
    dc->SelectPen({.width = 4, .color = MakeRgb(0, 128, 0)});
    dc->TextOut(5, -5, "Масштаб");
    dc->SetTransparentText(true);
    dc->FillSolidRect({0, 0, 100, -100}, MakeRgb(10, 20, 30));
    EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{300, -400}));
    // The position is kept as logical numbers: a new mode leaves 300, -400 as they are and does
    // not convert them to the new unit.
    dc->SetMapMode(MapMode::Centimetres);
    EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{300, -400}));
    dc->LineTo(-7, 8);
    EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{-7, 8}));
}

TEST_P(DeviceContextContract, TakesCoordinatesAtTheEndsOfTheRangeInEveryMode) {
    for (MapMode mode : {MapMode::Pixels, MapMode::Inches, MapMode::Centimetres}) {
        auto dc = GetParam().make(96, 96);
        dc->SetMapMode(mode);
        dc->SelectPen({.width = 3, .color = 0});
        dc->MoveTo(INT32_MIN, INT32_MAX);
        // The line spans 4294967295 units on each axis, more than a 32-bit int holds, so an
        // implementation cannot subtract such coordinates as plain ints.
        dc->LineTo(INT32_MAX, INT32_MIN);
        EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{INT32_MAX, INT32_MIN}));
        dc->LineTo(0, 0);
        dc->TextOut(INT32_MAX, INT32_MIN, "x");
        dc->TextOut(INT32_MIN, INT32_MAX, "y");
        // The corners are the extreme values, so width and height overflow 32 bits too. The
        // position checked next is still the origin from the last LineTo.
        dc->FillSolidRect({INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}, MakeRgb(1, 1, 1));
        EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{0, 0}));
    }
}

}  // namespace
