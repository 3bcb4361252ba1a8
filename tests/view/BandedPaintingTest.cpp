// The sheet painted in bands of rows on several threads gives the image that one painter gives,
// bit for bit: every example sheet and a dense document, smoothed and not, at sizes whose rows do
// not divide evenly, dragged and zoomed so that lines, texts and fills cross the bands' edges.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "document/KurvexDoc.h"
#include "platform/CollectingMessageSink.h"
#include "platform/NumberText.h"
#include "platform/qt/BandedPainter.h"
#include "view/SheetDrawing.h"

namespace {

constexpr double DPI = 96.0;

struct CSheetCase {
    std::string m_strName;
    CKurvexDoc m_doc;
};

std::vector<CSheetCase> Sheets() {
    std::vector<CSheetCase> sheets;
    for (const auto& file : std::filesystem::directory_iterator(KURVEX_EXAMPLES_DIR)) {
        if (file.path().extension() != ".kvx") {
            continue;
        }
        CSheetCase sheet{file.path().filename().string(), {}};
        CCollectingMessageSink messages;
        if (sheet.m_doc.OnOpenDocument(file.path().string(), messages)) {
            sheets.push_back(std::move(sheet));
        }
    }
    // Dense curves of thick pens in many colours over each other, with the ruler's many labels.
    CSheetCase dense{"dense", {}};
    const char* const expressions[] = {"sin(x)*cos(x)+x^2", "sin(30*x)*3", "x^3-2*x", "tg(x)", "1/x"};
    for (std::int32_t i = 0; i < 5; ++i) {
        CGraph graph;
        graph.m_strExpr = expressions[i];
        graph.m_dStart = -5.0;
        graph.m_dEnd = 5.0;
        graph.m_dStep = 0.0007;
        graph.m_nWidth = 1 + 2 * i;
        graph.m_crColor =
            MakeRgb(static_cast<std::uint32_t>(50 * i), 200, static_cast<std::uint32_t>(255 - 40 * i));
        dense.m_doc.m_graphs.SetAtGrow(i, graph);
    }
    dense.m_doc.m_dZoom = 180.0;
    sheets.push_back(std::move(dense));
    // One-pixel and thin lines at every slope, cut by the bands' edges anywhere along them.
    CSheetCase rays{"rays", {}};
    for (std::int32_t i = 0; i < 24; ++i) {
        CGraph graph;
        graph.m_strExpr =
            FormatSignificant(std::tan(0.13 * i - 1.5), 6) + "*x+" + FormatSignificant(0.37 * i - 4.0, 6);
        graph.m_dStart = -20.0;
        graph.m_dEnd = 20.0;
        graph.m_dStep = 0.37;
        graph.m_nWidth = 1 + i % 3;
        rays.m_doc.m_graphs.SetAtGrow(i, graph);
    }
    CGraph rose;
    rose.m_nKind = GK_POLAR;
    rose.m_strExprR = "4*sin(5*a)";
    rose.m_dEnd = 6.3;
    rose.m_dStep = 0.001;
    rose.m_nWidth = 1;
    rays.m_doc.m_graphs.SetAtGrow(24, rose);
    rays.m_doc.m_dZoom = 70.0;
    sheets.push_back(std::move(rays));
    return sheets;
}

QImage PaintedByOne(const CKurvexDoc& doc, int width, int height, bool bSmooth) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    CSheetDrawing drawing(CSheetDrawing::ONE_DRAWING);
    CQtDeviceContext dc(image, DPI, DPI, {.m_bAntialiasing = bSmooth});
    drawing.OnDraw(dc, doc, width, height);
    EXPECT_TRUE(dc.End());
    return image;
}

QImage PaintedInBands(const CKurvexDoc& doc, int width, int height, bool bSmooth, unsigned bands) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    CSheetDrawing drawing(CSheetDrawing::ONE_DRAWING);
    CBandedPainter painter(bands);
    EXPECT_TRUE(painter.Paint(image, DPI, DPI, {.m_bAntialiasing = bSmooth},
                              [&](CDeviceContext& dc) { drawing.OnDraw(dc, doc, width, height); }));
    return image;
}

// The first row that differs, or -1.
int FirstDifferentRow(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(a.bytesPerLine())) !=
            0) {
            return y;
        }
    }
    return -1;
}

TEST(BandedPainting, GivesTheImageOfOnePainter) {
    for (const CSheetCase& sheet : Sheets()) {
        for (const bool bSmooth : {true, false}) {
            for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1001, 773}}) {
                for (const auto& [offsetX, offsetY, zoomBy] :
                     {std::tuple{0, 0, 1.0}, std::tuple{37, -129, 1.0}, std::tuple{-3, 251, 2.7}}) {
                    CKurvexDoc doc = sheet.m_doc;
                    doc.m_nOffsetX += offsetX;
                    doc.m_nOffsetY += offsetY;
                    doc.m_dZoom *= zoomBy;
                    const QImage one = PaintedByOne(doc, width, height, bSmooth);
                    for (const unsigned bands : {2U, 3U, 8U}) {
                        SCOPED_TRACE(testing::Message()
                                     << sheet.m_strName << (bSmooth ? ", smoothed" : ", aliased") << ", "
                                     << width << "x" << height << ", offset " << offsetX << "," << offsetY
                                     << ", zoom x" << zoomBy << ", " << bands << " bands");
                        const QImage banded = PaintedInBands(doc, width, height, bSmooth, bands);
                        ASSERT_EQ(banded.size(), one.size());
                        EXPECT_EQ(FirstDifferentRow(one, banded), -1);
                    }
                }
            }
        }
    }
}

}  // namespace

namespace {

// An image that cannot be painted on says so; one too low for two bands is painted whole, with the
// pixels of one painter.
TEST(BandedPainting, RefusesANullImageAndPaintsALowOneWhole) {
    CBandedPainter painter(4);
    QImage none;
    bool bDrawn = false;
    EXPECT_FALSE(painter.Paint(none, DPI, DPI, {}, [&](CDeviceContext&) { bDrawn = true; }));
    EXPECT_FALSE(bDrawn);
    const CKurvexDoc doc = Sheets().back().m_doc;
    EXPECT_EQ(FirstDifferentRow(PaintedByOne(doc, 640, 100, true), PaintedInBands(doc, 640, 100, true, 4)),
              -1);
}

}  // namespace
