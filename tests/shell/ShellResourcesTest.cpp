// The program's pictures: every icon is in the compiled resources without any initialisation call,
// and draws something at the toolbar's size and at a large one.
#include <string>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace {

const char* const ICONS[] = {"kurvex", "new",        "open",      "save",     "print",    "context-help",
                              "about",  "updates",    "functions", "view-all", "view-one", "previous",
                              "next",   "parameters", "integral",  "area"};

// How many pixels of a transparent canvas the picture covered.
struct CInk {
    int nPixels = 0;
    bool bOpaqueSomewhere = false;
};

CInk InkOf(const QImage& image) {
    CInk ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            ink.nPixels += alpha > 0 ? 1 : 0;
            ink.bOpaqueSomewhere = ink.bOpaqueSomewhere || alpha == 255;
        }
    }
    return ink;
}

class ShellIcon : public ::testing::TestWithParam<const char*> {};

TEST_P(ShellIcon, LoadsAndDrawsAtSixteenAndFortyEight) {
    const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(GetParam()));
    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid()) << path.toStdString();
    const QIcon icon(path);
    for (const int size : {16, 48}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        const CInk ink = InkOf(image);
        // Neither empty nor a filled square: a drawing covers some of the canvas, not all of it.
        EXPECT_GT(ink.nPixels, size * size / 10);
        EXPECT_LT(ink.nPixels, size * size);
        EXPECT_TRUE(ink.bOpaqueSomewhere);
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, ShellIcon, ::testing::ValuesIn(ICONS),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             std::string name = row.param;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

}  // namespace
