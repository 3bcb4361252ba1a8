// The command line of kurvex beyond --export, run as a program.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "CommandRunner.h"
#include "TestFolder.h"
#include "document/KurvexDoc.h"
#include "platform/CollectingMessageSink.h"

namespace {

// Starts kurvex as a child process and judges it by exit code, output text and, for printing, the
// page it leaves. The page is turned into a picture by the poppler tools, and TicksBelowTheAxis
// measures the ruler in it. Exit code 2 stands for a command line or session the program cannot
// work with, 1 for a document that does not open. The display variables are removed from the test
// process itself, so they stay unset for tests that run later in the same process.
TEST(KurvexWithoutDisplay, SaysInOneLineThatTheWindowNeedsAGraphicalSessionAndEndsWithTwo) {
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"some.kvx"}}) {
        const CommandResult result = RunCommand(KURVEX, arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("графический сеанс"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("kurvex --export"), std::string::npos) << result.err;
        // The first line break must also be the last character, so the message is exactly one
        // line. On empty text both sides would be npos; the two searches above are what demand a
        // message.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

// The positions of the ruler's ticks below the x axis of a page picture: the columns where a short
// dark mark hangs under the longest dark row.
std::vector<int> TicksBelowTheAxis(const QImage& page) {
    const auto dark = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    int axisRow = -1;
    int longest = 0;
    for (int y = 0; y < page.height(); ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            // Counts all dark pixels of the row, not the longest unbroken stretch, so small gaps
            // in the axis do no harm.
            run += dark(x, y) ? 1 : 0;
        }
        // The strict comparison keeps the topmost of equally dark rows, so a thick axis is found
        // by its upper edge.
        if (run > longest) {
            longest = run;
            axisRow = y;
        }
    }
    std::vector<int> ticks;
    // Three rows down clears an axis up to three pixels thick. On a blank page axisRow stays -1,
    // row 2 is read and the list comes back empty.
    const int below = axisRow + 3;
    for (int x = 1; below < page.height() && x < page.width(); ++x) {
        // Only the left edge of a mark counts: dark columns 120 to 122 give the single position
        // 120. The loop starts at 1 because it reads x - 1.
        if (dark(x, below) && !dark(x - 1, below)) {
            ticks.push_back(x);
        }
    }
    return ticks;
}

TEST(KurvexPrintTo, APdfFileGetsOnePageWithAGraphUnitOfZoomOverAHundredInches) {
    CTestFolder folder;
    CKurvexDoc doc;
    doc.m_dZoom = 100.0;
    doc.m_bAxes = true;
    doc.m_bRuler = true;
    CCollectingMessageSink messages;
    const std::string document = (folder.Root() / "print.kvx").string();
    ASSERT_TRUE(doc.OnSaveDocument(document, messages));
    const std::string pdf = (folder.Root() / "page.pdf").string();
    const CommandResult printed = RunCommand(KURVEX, {"--print-to", pdf, document});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const CommandResult pages = RunCommand("/usr/bin/pdfinfo", {pdf});
    const std::size_t nPagesAt = pages.out.find("Pages:");
    ASSERT_NE(nPagesAt, std::string::npos) << pages.out << pages.err;
    EXPECT_EQ(std::stoi(pages.out.substr(nPagesAt + 6)), 1) << pages.out;
    const std::string prefix = (folder.Root() / "page").string();
    ASSERT_EQ(RunCommand("/usr/bin/pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, prefix}).exitCode, 0);
    const QImage page(QString::fromStdString(prefix + ".png"));
    ASSERT_FALSE(page.isNull());
    const std::vector<int> ticks = TicksBelowTheAxis(page);
    // The loop below skips the gap between the first two ticks, so four ticks leave two gaps to
    // measure.
    ASSERT_GE(ticks.size(), 4U);
    // At 100 dots per inch one inch is 100 pixels: a tick every graph unit.
    for (std::size_t i = 1; i + 1 < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(ticks[i + 1] - ticks[i], 100, 2);
    }
}

TEST(KurvexPrintTo, AMissingDocumentIsReportedOnStandardErrorWithExitCodeOne) {
    CTestFolder folder;
    const std::string pdf = (folder.Root() / "page.pdf").string();
    const CommandResult result =
        RunCommand(KURVEX, {"--print-to", pdf, (folder.Root() / "missing.kvx").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Документ не открыт"), std::string::npos) << result.err;
    EXPECT_TRUE(ReadFileBytes(pdf).empty());
}

TEST(KurvexPrintTo, NeedsADocumentAndGoesWithoutExport) {
    const CommandResult alone = RunCommand(KURVEX, {"--print-to", "page.pdf"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.err.find("укажите файл документа"), std::string::npos) << alone.err;
    const CommandResult both = RunCommand(KURVEX, {"--print", "--export", "out.png", "doc.kvx"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("не задаются вместе с --export"), std::string::npos) << both.err;
}

TEST(KurvexVersion, PrintsTheVersion) {
    const CommandResult result = RunCommand(KURVEX, {"--version"});
    EXPECT_EQ(result.exitCode, 0);
    // A reverse search from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(result.out.rfind("Kurvex ", 0), 0U) << result.out;
}

}  // namespace
