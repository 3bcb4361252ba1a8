/*
 * Checks the Qt device context pixel by pixel: each drawing test paints on an in-memory image,
 * ends the painting and compares single pixels, counts or the box around the ink with values
 * worked out from the mapping. The shared contract tests are run on the same image-backed context.
 * Reading the image through Picture ends the painting, so a test finishes drawing before it looks.
 * The last tests cover the life of the painter: calls after End, a device that cannot be painted
 * on, and a painter lent by the caller.
 */
#include "CaseName.h"
#include "platform/qt/QtDeviceContext.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "DeviceContextContract.h"
#include "ImageDeviceContext.h"

namespace {

const RgbColor WHITE = MakeRgb(255, 255, 255);
const RgbColor BLACK = MakeRgb(0, 0, 0);
const RgbColor RED = MakeRgb(255, 0, 0);
const RgbColor BLUE = MakeRgb(0, 0, 255);

// The shared tests ask for a resolution only; the maker fixes the image at 320 by 240 pixels,
// filled with white.
INSTANTIATE_TEST_SUITE_P(QtImage, DeviceContextContract,
                         ::testing::Values(CDeviceContextMaker{
                             "QtImage",
                             [](double dpiX, double dpiY) -> std::unique_ptr<CDeviceContext> {
                                 return std::make_unique<CImageDeviceContext>(320, 240, dpiX, dpiY);
                             }}),
                         CCaseName{});

// A horizontal or vertical segment on a white image: which device pixels turn to the pen's colour.
// A hairline paints from its first point up to, not including, its last; a wide pen's round ends
// reach half its width beyond both (sampled at pixel centres, so one pixel less on the far side).
struct CLineCase {
    const char* name;
    MapMode mode;
    double dpi;
    // The width is in logical units and is scaled like a length: 3 at 192 dots per inch in Inches
    // mode is 3 * 1.92 = 5.76, painted as 6 pixels. Widths 0 and 1 both give a one-pixel line at
    // 100 dots per inch.
    std::int32_t penWidth;
    CPoint from;    // logical
    CPoint to;      // logical
    int first;      // the device pixels along the line that are painted: first ...
    int last;       // ... to last, both included
    int across;     // the device row (horizontal) or column (vertical) the line lies on
    int thickness;  // painted pixels across the line
    bool bVertical;
};

// In Inches mode 100 units make an inch, in Centimetres 254 do, and in both y grows upwards. For
// Inch96Hairline, x 10 to 110 becomes 9.6 to 105.6, rounded to 10 and 106; the last point is left
// out, so pixels 10 to 105 are painted, on row 96.
const CLineCase LINES[] = {
    {"Inch100Hairline", MapMode::Inches, 100, 1, {100, -100}, {300, -100}, 100, 299, 100, 1, false},
    {"Inch100WidthZero", MapMode::Inches, 100, 0, {100, -100}, {300, -100}, 100, 299, 100, 1, false},
    {"Inch96Hairline", MapMode::Inches, 96, 1, {10, -100}, {110, -100}, 10, 105, 96, 1, false},
    {"Inch96VerticalDown", MapMode::Inches, 96, 1, {50, -25}, {50, -125}, 24, 119, 48, 1, true},
    {"Cm254Hairline", MapMode::Centimetres, 254, 1, {20, -30}, {120, -30}, 20, 119, 30, 1, false},
    {"Cm100Hairline", MapMode::Centimetres, 100, 1, {254, -254}, {508, -254}, 100, 199, 100, 1, false},
    {"PixelsHairline", MapMode::Pixels, 96, 1, {10, 20}, {60, 20}, 10, 59, 20, 1, false},
    {"Inch100Width5", MapMode::Inches, 100, 5, {100, -100}, {300, -100}, 98, 301, 100, 5, false},
    {"Inch192Width3", MapMode::Inches, 192, 3, {50, -50}, {100, -50}, 93, 194, 96, 6, false},
    {"Cm100Width10", MapMode::Centimetres, 100, 10, {254, -254}, {254, -508}, 98, 201, 100, 4, true},
};

TEST(QtDeviceContext, DrawsSegmentsWhereTheMappingPutsThemWithThePenWidth) {
    for (const CLineCase& c : LINES) {
        SCOPED_TRACE(c.name);
        CImageDeviceContext dc(320, 240, c.dpi, c.dpi);
        dc.SetMapMode(c.mode);
        dc.SelectPen({.width = c.penWidth, .color = RED});
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
        const QImage& image = dc.Picture();
        // Swaps the coordinates for vertical lines, so the checks below can speak of along and
        // across for both directions.
        auto at = [&](int along, int acrossPixel) {
            return c.bVertical ? PixelAt(image, acrossPixel, along) : PixelAt(image, along, acrossPixel);
        };
        // The thickness is measured half way along, away from the round ends, where a wide line is
        // narrower.
        const int middle = (c.first + c.last) / 2;
        int thickness = 0;
        // The window runs from 20 pixels before the line to 19 after it, which holds the thickest
        // line (6) and starts at row 0 for the line on row 20.
        for (int k = 0; k < 40; ++k) {
            thickness += at(middle, c.across - 20 + k) == RED ? 1 : 0;
        }
        EXPECT_EQ(thickness, c.thickness);
        EXPECT_EQ(at(c.first, c.across), RED);
        EXPECT_EQ(at(c.last, c.across), RED);
        // The neighbours must be pure white and the ends pure red, so a smoothed edge with a
        // blended colour would fail here.
        EXPECT_EQ(at(c.first - 1, c.across), WHITE);
        EXPECT_EQ(at(c.last + 1, c.across), WHITE);
    }
}

TEST(QtDeviceContext, LaterDrawingCoversEarlierDrawingInCallOrder) {
    CImageDeviceContext dc(200, 200, 100, 100);
    dc.SetMapMode(MapMode::Inches);
    dc.SelectPen({.width = 5, .color = RED});
    dc.MoveTo(20, -100);
    dc.LineTo(180, -100);
    // SelectPen returns the pen it replaces, which is how the red one comes back for the third
    // line.
    const CPen red = dc.SelectPen({.width = 5, .color = BLUE});
    dc.MoveTo(100, -20);
    dc.LineTo(100, -180);
    dc.SelectPen(red);
    dc.MoveTo(20, -150);
    dc.LineTo(180, -150);
    dc.FillSolidRect({140, -140, 200, -200}, BLACK);  // covers the right end of the red line
    const QImage& image = dc.Picture();
    // At 100 dots per inch one unit is one pixel. Red then blue cross at (100, 100), so blue
    // stays; blue then red cross at (100, 150), so red stays.
    EXPECT_EQ(PixelAt(image, 100, 100), BLUE);
    EXPECT_EQ(PixelAt(image, 60, 100), RED);
    EXPECT_EQ(PixelAt(image, 100, 150), RED);
    EXPECT_EQ(PixelAt(image, 120, 150), RED);
    EXPECT_EQ(PixelAt(image, 160, 150), BLACK);
}

TEST(QtDeviceContext, FillsRectanglesWithoutTheirRightAndBottomEdges) {
    CImageDeviceContext dc(100, 100, 100, 100);
    dc.SetMapMode(MapMode::Inches);
    // The rectangle covers columns 10 to 49 and rows 10 to 39, so column 50 and row 40 keep the
    // white fill.
    dc.FillSolidRect({10, -10, 50, -40}, BLUE);
    const QImage& image = dc.Picture();
    EXPECT_EQ(PixelAt(image, 10, 10), BLUE);
    EXPECT_EQ(PixelAt(image, 49, 39), BLUE);
    EXPECT_EQ(PixelAt(image, 9, 20), WHITE);
    EXPECT_EQ(PixelAt(image, 50, 20), WHITE);
    EXPECT_EQ(PixelAt(image, 20, 9), WHITE);
    EXPECT_EQ(PixelAt(image, 20, 40), WHITE);
}

TEST(QtDeviceContext, FillsTheWholeDeviceFromARectangleAtTheEndsOfTheRange) {
    CImageDeviceContext dc(64, 48, 96, 96);
    dc.SetMapMode(MapMode::Centimetres);
    // The width of this rectangle, and the negated INT32_MIN, do not fit in 32 bits, so the
    // mapping has to survive the extremes and still cover both corners of the image.
    dc.FillSolidRect({INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}, BLUE);
    const QImage& image = dc.Picture();
    EXPECT_EQ(PixelAt(image, 0, 0), BLUE);
    EXPECT_EQ(PixelAt(image, 63, 47), BLUE);
}

// The bounding box of the pixels that differ from the fill.
QRect InkBox(const QImage& image, RgbColor fill) {
    // An empty QRect united with a pixel gives that pixel's square, so no starting case is needed;
    // an image without ink returns the empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (PixelAt(image, x, y) != fill) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

int CountDark(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const RgbColor c = PixelAt(image, x, y);
            // The limit of 80 in each channel admits the dark pixels of smoothed black letters but
            // not the green sheet (0, 128, 0) or white.
            count += RedOf(c) < 80 && GreenOf(c) < 80 && BlueOf(c) < 80 ? 1 : 0;
        }
    }
    return count;
}

int CountColour(const QImage& image, RgbColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += PixelAt(image, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST(QtDeviceContext, WritesTextWithItsTopLeftCornerAtTheLogicalPointOverAWhiteBox) {
    // A green sheet tells the white box behind the text apart from the untouched background.
    const RgbColor sheet = MakeRgb(0, 128, 0);
    CImageDeviceContext dc(300, 100, 100, 100, {}, sheet);
    dc.SetMapMode(MapMode::Inches);
    dc.TextOut(40, -30, "1 unit = 1.00 сантиметров");
    const QImage& image = dc.Picture();
    const QRect ink = InkBox(image, sheet);
    // The white box counts as ink too, so the corner found is that of the box and not of the first
    // letter: (40, -30) lands on pixel (40, 30).
    EXPECT_EQ(ink.topLeft(), QPoint(40, 30));
    // The exact size depends on the font, so only lower bounds are checked.
    EXPECT_GT(ink.width(), 120);
    EXPECT_GE(ink.height(), 10);
    EXPECT_GT(CountColour(image, WHITE), ink.width() * ink.height() / 2);
    EXPECT_GT(CountDark(image), 20);
}

TEST(QtDeviceContext, TransparentTextLeavesTheSheetAroundTheLetters) {
    const RgbColor sheet = MakeRgb(0, 128, 0);
    CImageDeviceContext dc(300, 100, 100, 100, {}, sheet);
    dc.SetMapMode(MapMode::Inches);
    dc.SetTransparentText(true);
    dc.TextOut(40, -30, "Масштаб");
    const QImage& image = dc.Picture();
    EXPECT_EQ(CountColour(image, WHITE), 0);
    EXPECT_GT(CountDark(image), 20);
    // Letters start somewhat inside their cell, so without the box the ink is only required to
    // overlap the expected area.
    EXPECT_TRUE(InkBox(image, sheet).intersects(QRect(40, 30, 80, 20)));
}

TEST(QtDeviceContext, RendersCyrillicInADejaVuFont) {
    auto render = [](const char* utf8) {
        CImageDeviceContext dc(60, 40, 96, 96);
        dc.TextOut(5, 5, utf8);
        // The picture is returned by value, because the image inside dc ends with the lambda.
        return dc.Picture();
    };
    const QImage zhe = render("Ж");
    const QImage sha = render("Ш");
    const QImage de = render("Д");
    // Missing glyphs would all show as the same box.
    EXPECT_GT(DifferingPixels(zhe, sha), 10);
    EXPECT_GT(DifferingPixels(sha, de), 10);
    QFont font(QStringLiteral("DejaVu Sans"));
    // QFontInfo reports the font really used, not the one asked for, so a substitute font would
    // show up here.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x0416)));
}

TEST(QtDeviceContext, TextScalesWithTheResolution) {
    auto inkHeight = [](double dpi) {
        CImageDeviceContext dc(400, 200, dpi, dpi);
        dc.SetTransparentText(true);
        dc.TextOut(5, 5, "Ж");
        return InkBox(dc.Picture(), WHITE).height();
    };
    const int at96 = inkHeight(96);
    const int at192 = inkHeight(192);
    EXPECT_GE(at96, 7);
    // Twice the resolution should give twice the height; the two pixels allow for rounding of the
    // letter's edges at both sizes.
    EXPECT_NEAR(at192, 2 * at96, 2);
}

TEST(QtDeviceContext, NothingIsDrawnAfterEnd) {
    CImageDeviceContext dc(50, 50, 96, 96);
    dc.SelectPen({.width = 5, .color = RED});
    dc.MoveTo(0, 25);
    dc.LineTo(50, 25);
    EXPECT_TRUE(dc.End());
    EXPECT_FALSE(dc.IsActive());
    // A deep copy, so that drawing into the image later could not change both pictures alike.
    // Picture calls End again, which must therefore be harmless after the first time.
    QImage before = dc.Picture().copy();
    dc.MoveTo(25, 0);
    dc.LineTo(25, 50);
    dc.FillSolidRect({0, 0, 50, 50}, BLUE);
    dc.TextOut(0, 0, "x");
    EXPECT_EQ(DifferingPixels(before, dc.Picture()), 0);
    // Shows that the first line was really painted, so the comparison above is not between two
    // blank images.
    EXPECT_EQ(PixelAt(before, 10, 25), RED);
}

TEST(QtDeviceContext, AnUnusableDeviceReportsFailureAndTakesEveryCall) {
    // A default QImage has no pixels, so a painter cannot begin on it.
    QImage null;
    CQtDeviceContext dc(null, 96, 96, {});
    EXPECT_FALSE(dc.IsActive());
    dc.SetMapMode(MapMode::Inches);
    dc.MoveTo(1, 1);
    dc.LineTo(5, 5);
    dc.TextOut(0, 0, "x");
    dc.FillSolidRect({0, 0, 5, 5}, RED);
    // The current position is kept apart from the painting: LineTo moves it to (5, 5) even though
    // nothing can be drawn.
    EXPECT_EQ(dc.GetCurrentPosition(), (CPoint{5, 5}));
    EXPECT_FALSE(dc.End());
}

TEST(QtDeviceContext, PaintsThroughAPainterThatIsAlreadyActiveAndLeavesItActive) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPen lent(Qt::green, 7);
    painter.setPen(lent);
    {
        // The inner block destroys the context first, so the checks below see the painter as it is
        // handed back.
        CQtDeviceContext dc(painter, 100, 100, {});
        dc.SetMapMode(MapMode::Inches);
        dc.SelectPen({.width = 1, .color = RED});
        dc.MoveTo(10, -50);
        dc.LineTo(90, -50);
    }
    EXPECT_TRUE(painter.isActive());
    // The red pen was selected on the lent painter, so finding the green one again shows that the
    // caller's state was restored.
    EXPECT_EQ(painter.pen(), lent);
    painter.end();
    EXPECT_EQ(PixelAt(image, 50, 50), RED);
}

}  // namespace
