// The kurvex executable's export, run as the user runs it: the files it writes are read back and
// must show the sheet.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "CommandRunner.h"
#include "ImagePixels.h"
#include "document/KurvexDoc.h"
#include "platform/CollectingMessageSink.h"

namespace {

// Exports a known sheet with the kurvex executable and reads the result back as pixels, SVG text
// or PDF text. The fixture writes the document into a temporary folder, runs the program, and
// ExpectDefaultSheet compares fixed points of the picture with the place where the axes and the
// line y = x must be. Vector results are first rendered to 800 by 600 pixels so that the same
// points serve every format. The later tests cover failures: exit code 1 for documents and
// targets, 2 for bad arguments, and no new or changed picture in either case.
const RgbColor SHEET_COLOUR = MakeRgb(255, 255, 200);
// Red and the sheet colour share the full red channel; they are told apart by green, 0 against
// 255, and blue, 0 against 200.
const RgbColor GRAPH_COLOUR = MakeRgb(255, 0, 0);

// Whether some pixel within radius of (x, y) has the colour (or is dark, for colour 0).
bool Near(const QImage& image, int x, int y, int radius, RgbColor colour) {
    // The area searched is a square with its corners included: radius 2 looks at 5 by 5 pixels.
    // The points asked for lie far enough inside the pictures for the square to stay within them.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const RgbColor c = PixelAt(image, x + dx, y + dy);
            // Colour 0 switches to the looser darkness test, so smoothed black lines and letters
            // are found too. Otherwise each channel may be off by less than 60: red covering 80
            // percent of a sheet pixel leaves green at 51 and blue at 40 and matches, while half
            // coverage leaves green near 127 and does not. The casts keep the differences signed;
            // unsigned subtraction would wrap below zero.
            const bool bMatch =
                colour == 0
                    ? IsDark(c)
                    : (std::abs(static_cast<int>(RedOf(c)) - static_cast<int>(RedOf(colour))) < 60 &&
                       std::abs(static_cast<int>(GreenOf(c)) - static_cast<int>(GreenOf(colour))) < 60 &&
                       std::abs(static_cast<int>(BlueOf(c)) - static_cast<int>(BlueOf(colour))) < 60);
            if (bMatch) {
                return true;
            }
        }
    }
    return false;
}

class KurvexExport : public ::testing::Test {
protected:
    // QTemporaryDir reports a folder it could not create only through isValid, so this has to be
    // asked before any path is used.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Only builds the path; neither the file nor its folders need to exist, which the tests of
    // missing files rely on.
    std::string Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)).toStdString(); }

    // A document with a coloured sheet, the scale text and the line y = x in red.
    std::string WriteDocument(const char* name, bool bInches = true, const char* expression = "x") {
        CKurvexDoc doc;
        doc.OnNewDocument();
        doc.m_crBack = SHEET_COLOUR;
        doc.m_bScale = true;
        doc.m_bInches = bInches;
        CGraph graph;
        graph.m_strExpr = expression;
        graph.m_crColor = GRAPH_COLOUR;
        graph.m_nWidth = 3;
        doc.m_graphs.SetAtGrow(0, graph);
        CCollectingMessageSink messages;
        // Non-fatal because this function returns a value. The path is returned even when saving
        // failed, and the test goes on with it.
        EXPECT_TRUE(doc.OnSaveDocument(Path(name), messages));
        return Path(name);
    }

    static CommandResult Kurvex(const std::vector<std::string>& arguments) {
        return RunCommand(KURVEX, arguments);
    }

    // The sheet of the default 800 by 600 pixels at 96 dpi: the axes cross at (399, 300), one graph
    // unit is 96 pixels.
    static void ExpectDefaultSheet(const QImage& image) {
        // Guards the pixel reads below against a missing or wrongly sized picture. A fatal failure
        // leaves only this helper; the calling test continues.
        ASSERT_EQ(image.size(), QSize(800, 600));
        // Both points are far from anything drawn: y = x runs through (399 + d, 300 - d) and
        // reaches the bottom row at about column 100, well between columns 5 and 795. The
        // comparison is exact, so it suits only pictures whose colours survive unchanged.
        EXPECT_EQ(PixelAt(image, 5, 590), SHEET_COLOUR);
        EXPECT_EQ(PixelAt(image, 795, 590), SHEET_COLOUR);
        EXPECT_TRUE(Near(image, 150, 300, 1, 0)) << "x axis";
        EXPECT_TRUE(Near(image, 399, 500, 1, 0)) << "y axis";
        // Rows count downwards, so y = 1 lies above the axis: the point is at column 495, row 204.
        EXPECT_TRUE(Near(image, 399 + 96, 300 - 96, 2, GRAPH_COLOUR)) << "y = x at x = 1";
        EXPECT_TRUE(Near(image, 399 - 192, 300 + 192, 2, GRAPH_COLOUR)) << "y = x at x = -2";
        // The mirrored point must be empty; a picture turned upside down would have the line here.
        EXPECT_FALSE(Near(image, 399 + 96, 300 + 96, 3, GRAPH_COLOUR)) << "nothing at (1, -1)";
    }

    // The folder and everything in it are removed when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(KurvexExport, WritesAPngOfTheSheet) {
    const std::string document = WriteDocument("sheet.kvx");
    const CommandResult result = Kurvex({"--export", Path("sheet.png"), document});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    QImage image(QString::fromStdString(Path("sheet.png")));
    ExpectDefaultSheet(image);
    // The resolution is stored as whole dots per metre: 96 dpi is 3779.5, kept as 3780, which
    // reads back as 96.012. The tolerance allows for that rounding.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 96.0, 0.05);
    // The scale text's white box near the top right, with letters in it.
    EXPECT_TRUE(Near(image, 610, 25, 6, MakeRgb(255, 255, 255)));
    EXPECT_TRUE(Near(image, 640, 25, 8, 0));
}

// The extension chooses the format: every raster format Qt's image writer has here.
TEST_F(KurvexExport, WritesTheRasterFormatTheExtensionNames) {
    const std::string document = WriteDocument("sheet.kvx");
    // Each pair is the file extension and the format name Qt reports for it; they differ for jpg.
    std::vector<std::pair<std::string, QByteArray>> formats = {{"jpg", "jpeg"}, {"bmp", "bmp"}};
    // WebP comes from a separate Qt plugin, so it is tried only where that plugin is installed.
    if (QImageWriter::supportedImageFormats().contains("webp")) {
        formats.emplace_back("webp", "webp");
    }
    for (const auto& [extension, format] : formats) {
        SCOPED_TRACE(extension);
        const std::string picture = Path(("sheet." + extension).c_str());
        const CommandResult result = Kurvex({"--export", picture, "--aliased", document});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        QImageReader reader(QString::fromStdString(picture));
        // The reader checks the content and not just the name, so PNG bytes in a file called
        // sheet.jpg would be reported as png.
        EXPECT_EQ(reader.format(), format);
        const QImage image = reader.read();
        ASSERT_EQ(image.size(), QSize(800, 600));
        // JPEG and WebP may change colours slightly, which the exact sheet colour comparison does
        // not allow, so only the lossless bitmap gets the full check.
        if (extension == "bmp") {
            ExpectDefaultSheet(image);
        }
    }
}

TEST_F(KurvexExport, TakesTheClientSizeAndResolution) {
    const std::string document = WriteDocument("sheet.kvx");
    // The upper-case extension is deliberate input: the format must be recognised whatever the
    // case.
    const CommandResult result = Kurvex(
        {"--export", Path("small.PNG"), "--width", "400", "--height", "300", "--dpi", "200", document});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    QImage image(QString::fromStdString(Path("small.PNG")));
    // The size is in pixels and does not grow with the resolution; dpi changes only how long a
    // graph unit is.
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 200.0, 0.05);
    // At 200 dpi one graph unit is 200 pixels: (1, 1) lies half a sheet's width right of the centre.
    EXPECT_TRUE(Near(image, 200, 150, 2, 0));
    // The point (1, 1) is expected at column 300, row 50. The radius of 3 takes up a centre that
    // falls on a neighbouring pixel.
    EXPECT_TRUE(Near(image, 200 + 100, 150 - 100, 3, GRAPH_COLOUR));
    EXPECT_FALSE(Near(image, 200 + 100, 150 + 100, 3, GRAPH_COLOUR));
}

TEST_F(KurvexExport, WritesAnSvgWithTheCyrillicScaleText) {
    struct CUnit {
        bool m_bInches;
        const char* m_pszText;
    };
    for (const CUnit& unit : {CUnit{true, "дюймов"}, CUnit{false, "сантиметров"}}) {
        SCOPED_TRACE(unit.m_pszText);
        // Both passes use the same file names, so the second export also has to replace the
        // picture of the first.
        const std::string document = WriteDocument("sheet.kvx", unit.m_bInches);
        const CommandResult result = Kurvex({"--export", Path("sheet.svg"), document});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        QFile file(QString::fromStdString(Path("sheet.svg")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        // Text runs of one script each: the figures, then the Cyrillic unit.
        EXPECT_TRUE(svg.contains(">1 unit = 1.00 </text>"));
        EXPECT_TRUE(svg.contains(QByteArray(">") + unit.m_pszText + "</text>"));
        QSvgRenderer renderer(svg);
        ASSERT_TRUE(renderer.isValid());
        QImage image(800, 600, QImage::Format_RGB32);
        // A new QImage of a given size has undefined pixels; without the fill, areas the SVG
        // leaves unpainted would hold chance values.
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        // Painting must be finished before the pixels are read.
        painter.end();
        // The fixed points assume 96 pixels to a graph unit, which holds for inches. The
        // centimetre sheet has another scale, so only its colour and x axis are checked.
        if (unit.m_bInches) {
            ExpectDefaultSheet(image);
        } else {
            EXPECT_EQ(PixelAt(image, 5, 590), SHEET_COLOUR);
            EXPECT_TRUE(Near(image, 150, 300, 1, 0));
        }
    }
}

TEST_F(KurvexExport, WritesAPdfPageOfTheClientSize) {
    const std::string document = WriteDocument("sheet.kvx");
    const CommandResult result = Kurvex({"--export", Path("sheet.pdf"), document});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    QFile file(QString::fromStdString(Path("sheet.pdf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The end marker may be followed by a line break, hence the trim.
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // 800 by 600 pixels at 96 dpi are 600 by 450 points.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
            .match(QString::fromLatin1(pdf));
    // The file was converted as Latin-1, one character for each byte, so binary streams in it
    // cannot upset the search.
    ASSERT_TRUE(box.hasMatch());
    // A point is 1/72 inch: 800 / 96 * 72 = 600, and 600 / 96 * 72 = 450.
    EXPECT_DOUBLE_EQ(box.captured(1).toDouble(), 600.0);
    EXPECT_DOUBLE_EQ(box.captured(2).toDouble(), 450.0);
    // poppler-utils (tools/install-deps.sh) reads the page back: its text and its picture
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // Missing tools fail the test instead of skipping it, so the page check cannot drop out
    // unnoticed.
    ASSERT_FALSE(pdftotext.isEmpty() || pdftoppm.isEmpty()) << "poppler-utils is not installed";
    // The dash makes pdftotext write to standard output, where the result can be searched
    // directly.
    const CommandResult text = RunCommand(pdftotext.toStdString(), {Path("sheet.pdf"), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("1 unit = 1.00 дюймов"), std::string::npos) << text.out;
    // Rendering at the export's own 96 dpi turns 600 by 450 points back into 800 by 600 pixels, so
    // the default points apply. With -singlefile the picture is named page.png, without a page
    // number.
    const CommandResult render = RunCommand(
        pdftoppm.toStdString(), {"-png", "-r", "96", "-singlefile", Path("sheet.pdf"), Path("page")});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    ExpectDefaultSheet(QImage(QString::fromStdString(Path("page.png"))));
}

TEST_F(KurvexExport, NeedsNoDisplay) {
    const std::string document = WriteDocument("sheet.kvx");
    // These calls change the test process, whose environment the program inherits by default; the
    // variables are not put back afterwards.
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const CommandResult result = Kurvex({"--export", Path("headless.png"), document});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    ExpectDefaultSheet(QImage(QString::fromStdString(Path("headless.png"))));
}

TEST_F(KurvexExport, TellsWhatTheDrawingRefusedOnStandardErrorAndStillWrites) {
    // The bracket is left open, so the document itself opens but its graph cannot be drawn.
    const std::string document = WriteDocument("bad.kvx", true, "sin(x");
    const CommandResult result = Kurvex({"--export", Path("bad.png"), document});
    // A graph that cannot be drawn is a warning, not a failed export: the sheet is still written,
    // only without the line.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("kurvex: "), std::string::npos);
    QImage image(QString::fromStdString(Path("bad.png")));
    ASSERT_EQ(image.size(), QSize(800, 600));
    EXPECT_FALSE(Near(image, 399 + 96, 300 - 96, 3, GRAPH_COLOUR));
}

TEST_F(KurvexExport, ABadDocumentEndsWithAMessageAndNoPicture) {
    {
        // The inner block closes the file, which flushes the text to disk before the program reads
        // it.
        QFile garbage(QString::fromStdString(Path("garbage.kvx")));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is not a document");
    }
    for (const std::string& document : {Path("missing.kvx"), Path("garbage.kvx")}) {
        SCOPED_TRACE(document);
        const CommandResult result = Kurvex({"--export", Path("out.png"), document});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("не открыт"), std::string::npos) << result.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("out.png"))));
    }
}

TEST_F(KurvexExport, AFailedExportLeavesAnEarlierPictureAsItWas) {
    const std::string document = WriteDocument("sheet.kvx");
    ASSERT_EQ(Kurvex({"--export", Path("kept.png"), document}).exitCode, 0);
    QFile picture(QString::fromStdString(Path("kept.png")));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray before = picture.readAll();
    // An open QFile refuses a second open, and reopening also puts the reading position back to
    // the start.
    picture.close();
    EXPECT_EQ(Kurvex({"--export", Path("kept.png"), Path("missing.kvx")}).exitCode, 1);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), before);
}

TEST_F(KurvexExport, AnUnwritableOutputEndsWithAMessageAndKeepsWhatWasThere) {
    const std::string document = WriteDocument("sheet.kvx");
    const CommandResult missingFolder = Kurvex({"--export", Path("no/such/folder/out.png"), document});
    EXPECT_EQ(missingFolder.exitCode, 1);
    EXPECT_NE(missingFolder.err.find("Рисунок не записан"), std::string::npos) << missingFolder.err;
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("taken.svg")));
    // The name has a valid extension, so the arguments pass and the refusal comes from writing:
    // exit code 1 and not 2.
    const CommandResult folder = Kurvex({"--export", Path("taken.svg"), document});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find("Рисунок не записан"), std::string::npos) << folder.err;
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("taken.svg"))).isDir());
}

struct CUsageCase {
    const char* name;
    std::vector<std::string> m_aArguments;  // "DOC" is the document, "OUT" a picture in the folder
    const char* m_pszMessage;
};

void PrintTo(const CUsageCase& c, std::ostream* os) {
    *os << c.name;
}

// Inherits the folder and helpers, so every row of arguments runs with a real document of its own.
class KurvexUsage : public KurvexExport, public ::testing::WithParamInterface<CUsageCase> {};

TEST_P(KurvexUsage, RefusesBadArgumentsWithExitCodeTwo) {
    const std::string document = WriteDocument("sheet.kvx");
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().m_aArguments) {
        // Only a whole argument is replaced. Names such as "out.xyz" go to the program as written.
        arguments.push_back(argument == "DOC" ? document : argument == "OUT" ? Path("out.png") : argument);
    }
    const CommandResult result = Kurvex(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(GetParam().m_pszMessage), std::string::npos) << result.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("out.png"))));
}

// Every row must end with exit code 2, and its message is matched as a fragment. Numbers are
// tested by form as well as by range: 600.0 and 1e3 have whole values but are refused as written,
// 0 lies just below the lowest width and 9601 just above the highest dpi. The -export row checks
// that the message repeats the option with the single dash the user typed.
const CUsageCase USAGE_CASES[] = {
    {"UnknownFormat", {"--export", "out.xyz", "DOC"}, "расширением (png, "},
    {"NoExtension", {"--export", "out", "DOC"}, "расширением (png, "},
    {"NoDocument", {"--export", "OUT"}, "укажите файл документа"},
    {"TwoDocuments", {"--export", "OUT", "DOC", "DOC"}, "укажите один файл"},
    {"ZeroWidth", {"--export", "OUT", "--width", "0", "DOC"}, "ширина должна быть целым числом"},
    {"WordForHeight", {"--export", "OUT", "--height", "много", "DOC"}, "высота должна быть целым числом"},
    {"FractionalDpi", {"--export", "OUT", "--dpi", "96.5", "DOC"}, "разрешение должно быть целым числом"},
    {"HugeWidth", {"--export", "OUT", "--width", "100000", "DOC"}, "от 1 до 16384"},
    {"UnknownOption", {"--export", "OUT", "--colour", "DOC"}, "неизвестный параметр «--colour»"},
    {"MissingValue", {"DOC", "--export"}, "у параметра «--export» нет значения"},
    {"SizeWithoutExport", {"--width", "300", "DOC"}, "только вместе с --export"},
    {"ExportTwice", {"--export", "OUT", "--export", "OUT", "DOC"}, "больше одного раза"},
    {"PictureWithoutExport", {"OUT", "DOC"}, "это рисунок для --export?"},
    {"MissingValueAsTyped",
     {"DOC", "-export"},
     "у параметра «-export» нет значения: нужно имя файла рисунка"},
    {"StandardOutput", {"--export", "-", "DOC"}, "рисунок не выводится в стандартный вывод"},
    {"WidthWithExponent",
     {"--export", "OUT", "--width", "1e3", "DOC"},
     "ширина должна быть целым числом от 1 до 16384: «1e3»"},
    {"HeightWithPoint", {"--export", "OUT", "--height", "600.0", "DOC"}, "высота должна быть целым числом"},
    {"DpiAboveTheLimit",
     {"--export", "OUT", "--dpi", "9601", "DOC"},
     "разрешение должно быть целым числом от 1 до 9600"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, KurvexUsage, ::testing::ValuesIn(USAGE_CASES),
                         CCaseName{});

TEST(KurvexCommandLine, HelpPrintsTheUsage) {
    const CommandResult help = RunCommand(KURVEX, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Position 0 makes this a prefix test: the help has to begin with the usage line.
    EXPECT_EQ(help.out.rfind("Использование: kurvex", 0), 0U) << help.out;
    EXPECT_NE(help.out.find("kurvex --export"), std::string::npos) << help.out;
}

}  // namespace
