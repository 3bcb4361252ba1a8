// A straight graph whose samples lie far off the sheet (a zoom of a billion, or huge steps) is drawn
// as the same line as one sampled densely across the sheet, to within a pixel, in PNG, SVG and PDF:
// segments are cut near the sheet before any rasteriser sees them.
#include <cstdlib>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "TestFolder.h"
#include "document/KurvexDoc.h"
#include "view/SheetDrawing.h"
#include "view/qt/SheetPainter.h"

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr double DPI = 96.0;

enum class Output { Png, Svg, Pdf };

struct LineCase {
    std::string name;
    double zoom;
    CGraph longSegments;   // a few samples, far beyond the sheet
    CGraph shortSegments;  // the same line, sampled densely across the sheet
    std::int32_t penWidth;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

CGraph Line(const std::string& expr, double start, double end, double step, std::int32_t width) {
    CGraph graph;
    graph.m_strExpr = expr;
    graph.m_dStart = start;
    graph.m_dEnd = end;
    graph.m_dStep = step;
    graph.m_dBreak = 1e300;  // one run, however long the chords
    graph.m_nWidth = width;
    return graph;
}

CKurvexDoc Sheet(const CGraph& graph, double zoom) {
    CKurvexDoc doc;
    doc.m_bAxes = false;
    doc.m_dZoom = zoom;
    doc.m_graphs.SetAtGrow(0, graph);
    return doc;
}

// The sheet of doc as the output gives it back, as an image.
QImage Rendered(const CKurvexDoc& doc, Output output, const CTestFolder& folder) {
    CSheetDrawing drawing;
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    image.fill(Qt::white);
    switch (output) {
        case Output::Png:
            EXPECT_TRUE(CSheetPainter::Paint(image, WIDTH, HEIGHT, DPI, DPI, drawing, doc));
            break;
        case Output::Svg: {
            QBuffer svg;
            svg.open(QIODevice::WriteOnly);
            QSvgGenerator generator;
            generator.setOutputDevice(&svg);
            generator.setSize(QSize(WIDTH, HEIGHT));
            generator.setViewBox(QRect(0, 0, WIDTH, HEIGHT));
            generator.setResolution(static_cast<int>(DPI));
            EXPECT_TRUE(CSheetPainter::Paint(generator, WIDTH, HEIGHT, DPI, DPI, drawing, doc));
            QSvgRenderer renderer(svg.data());
            EXPECT_TRUE(renderer.isValid());
            QPainter painter(&image);
            renderer.render(&painter);
            break;
        }
        case Output::Pdf: {
            const std::string pdf = (folder.Root() / "sheet.pdf").string();
            {
                QPdfWriter writer(QString::fromStdString(pdf));
                writer.setResolution(static_cast<int>(DPI));
                const QPageSize page(QSizeF(WIDTH / DPI * 72.0, HEIGHT / DPI * 72.0), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch);
                writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
                EXPECT_TRUE(CSheetPainter::Paint(writer, WIDTH, HEIGHT, DPI, DPI, drawing, doc));
            }
            const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
            EXPECT_FALSE(pdftoppm.isEmpty()) << "poppler-utils is not installed";
            const CommandResult render = RunCommand(
                pdftoppm.toStdString(), {"-png", "-r", "96", "-singlefile", pdf, (folder.Root() / "page").string()});
            EXPECT_EQ(render.exitCode, 0) << render.err;
            image = QImage(QString::fromStdString((folder.Root() / "page.png").string())).convertToFormat(QImage::Format_RGB32);
            break;
        }
    }
    return image;
}

bool Ink(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 160;
}

// How many inked pixels of a have no inked pixel of b within reach (in pixels, along x and y).
int InkFarFrom(const QImage& a, const QImage& b, int reach) {
    int far = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!Ink(a, x, y)) {
                continue;
            }
            bool bNear = false;
            for (int dy = -reach; dy <= reach && !bNear; ++dy) {
                for (int dx = -reach; dx <= reach && !bNear; ++dx) {
                    bNear = Ink(b, x + dx, y + dy);
                }
            }
            far += bNear ? 0 : 1;
        }
    }
    return far;
}

int InkCount(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += Ink(image, x, y) ? 1 : 0;
        }
    }
    return count;
}

class StraightLineTest : public ::testing::TestWithParam<std::tuple<LineCase, Output>> {};

TEST_P(StraightLineTest, LongSegmentsDrawTheLineOfShortOnes) {
    const auto& [c, output] = GetParam();
    CTestFolder folder;
    const QImage fromLong = Rendered(Sheet(c.longSegments, c.zoom), output, folder);
    const QImage fromShort = Rendered(Sheet(c.shortSegments, c.zoom), output, folder);
    ASSERT_FALSE(fromLong.isNull());
    ASSERT_FALSE(fromShort.isNull());
    // The line crosses the whole sheet.
    EXPECT_GT(InkCount(fromShort), 600);
    // Each picture rounds the line to its own pixels, and the dense one also truncates every sample
    // to a whole logical unit (about a pixel): the same line lies within two pixels of the other.
    EXPECT_EQ(InkFarFrom(fromLong, fromShort, 2), 0);
    EXPECT_EQ(InkFarFrom(fromShort, fromLong, 2), 0);
}

// At 96 dpi the sheet is 833 by 625 logical units, the origin at (416, -312).
const LineCase CASES[] = {
    // Zoom 1e9: samples at half a unit apart lie half a billion logical units from the sheet.
    {"ZoomOfABillion", 1e9, Line("0.37*x", -1, 1, 0.5, 2), Line("0.37*x", -5e-7, 5e-7, 1e-9, 2), 2},
    {"ZoomOfABillionSteep", 1e9, Line("3.7*x", -1, 1, 0.5, 1), Line("3.7*x", -1e-7, 1e-7, 1e-10, 1), 1},
    // Zoom 100, steps of ten million units: the ends lie a billion units away.
    {"LargeSteps", 100.0, Line("0.37*x+0.5", -1e7, 1e7, 1e7, 3), Line("0.37*x+0.5", -5, 5, 0.01, 3), 3},
    {"LargeStepsSteep", 100.0, Line("-2.9*x-0.25", -3e7, 3e7, 2e7, 2), Line("-2.9*x-0.25", -2, 2, 0.001, 2), 2},
};

INSTANTIATE_TEST_SUITE_P(Lines, StraightLineTest,
                         ::testing::Combine(::testing::ValuesIn(CASES),
                                            ::testing::Values(Output::Png, Output::Svg, Output::Pdf)),
                         [](const ::testing::TestParamInfo<std::tuple<LineCase, Output>>& row) {
                             const Output output = std::get<1>(row.param);
                             return std::get<0>(row.param).name +
                                    (output == Output::Png ? "_Png" : output == Output::Svg ? "_Svg" : "_Pdf");
                         });

}  // namespace
