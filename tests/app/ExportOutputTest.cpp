// kurvex --export writes its picture through the one writer of the program: targets that are not
// regular files, a full disk, a file-size limit, a read-only picture and the document itself are
// refused with a message and exit 1, and nothing is left behind. It needs no display, whatever the
// environment names.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "TestFolder.h"
#include "WriteTargets.h"
#include "WriterChecks.h"
#include "document/KurvexDoc.h"
#include "platform/CollectingMessageSink.h"

namespace fs = std::filesystem;

namespace {

// Runs kurvex --export on a small saved sheet and checks what happens to the target when the
// picture can or cannot be written. SetUp saves the document anew for each test, Export builds the
// command line, and Writer wraps Export in the callable form that the shared checks of
// WriterChecks.h take. The parameterised classes below reuse all this for a list of refused
// targets and for a list of display environments.
class ExportOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty folder path would make every path below relative to the working directory. The
        // fatal check ends SetUp, and the test body is then not run.
        ASSERT_FALSE(m_dir.empty());
        CKurvexDoc doc;
        doc.OnNewDocument();
        CGraph graph;
        graph.m_strExpr = "sin(x)";
        doc.m_graphs.SetAtGrow(0, graph);
        CCollectingMessageSink messages;
        ASSERT_TRUE(doc.OnSaveDocument(m_strDocument, messages));
    }

    CommandResult Export(const fs::path& picture, const std::function<void()>& inChild = {},
                         const std::vector<std::string>& size = {}) const {
        std::vector<std::string> arguments{"--export", picture.string()};
        arguments.insert(arguments.end(), size.begin(), size.end());
        arguments.push_back(m_strDocument);
        return RunCommand(KURVEX, arguments, {}, inChild);
    }

    // Every refusal of the writer comes as "Рисунок не записан: <the reason>"; 127 is a program that
    // could not be started at all, which the check itself answers.
    WriterRun Writer() const {
        // The callable holds this, so it must not outlive the fixture. The check inside is
        // non-fatal because the fatal macros cannot be used in a function that returns a value.
        return [this](const fs::path& picture, const std::function<void()>& inChild) {
            CommandResult result = Export(picture, inChild);
            EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 127 ||
                        result.err.find("Рисунок не записан: ") != std::string::npos)
                << result.err;
            return result;
        };
    }

    // The order of these three members matters: each is initialised from the one before it, the
    // folder first.
    CTestFolder m_folder;
    const fs::path m_dir = m_folder.Root();
    const std::string m_strDocument = (m_dir / "sheet.kvx").string();
};

// Every row gets its own fixture, hence a new folder and document, so a target made for one row
// cannot disturb the next.
class ExportTargetTest : public ExportOutputTest, public ::testing::WithParamInterface<CRefusedTarget> {};

TEST_P(ExportTargetTest, IsRefusedAndStaysAsItWas) {
    ExpectRefusesTarget(Writer(), GetParam(), m_dir, "out.png");
}

INSTANTIATE_TEST_SUITE_P(Targets, ExportTargetTest, ::testing::ValuesIn(RefusedTargets()),
                         [](const auto& row) { return row.param.m_strName; });

TEST_F(ExportOutputTest, AFileSizeLimitIsAReportedFailureThatKeepsTheOldPicture) {
    // One raster and two vector formats, so the limit is met with each kind of picture.
    for (const char* name : {"old.png", "old.svg", "old.pdf"}) {
        SCOPED_TRACE(name);
        ExpectFileSizeLimitReported(Writer(), m_dir / name);
    }
}

TEST_F(ExportOutputTest, AFullFileSystemIsAReportedFailureThatKeepsTheOldPicture) {
    ExpectFullDiskReported(Writer(), m_dir, "old.svg");
}

TEST_F(ExportOutputTest, AReadOnlyPictureIsLeftAloneInAWritableFolder) {
    ExpectReadOnlyTargetKept(Writer(), m_dir, "out.png", {m_strDocument});
}

TEST_F(ExportOutputTest, ThePictureCannotBeTheDocumentItself) {
    // The link's target is relative to the folder that holds the link, so it leads to the
    // document. The names differ, so comparing them as text would not show that both are one file.
    fs::create_symlink("sheet.kvx", m_dir / "link.png");
    const std::string before = ReadFileBytes(m_strDocument);
    const CommandResult result = Export(m_dir / "link.png");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("файл самого документа"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(m_strDocument), before);
    // The bytes alone would not be enough: a writer that renames a new file over the target would
    // replace the link and leave the document unchanged.
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.png"));
}

TEST_F(ExportOutputTest, ADashReadsTheDocumentFromStandardInput) {
    const CommandResult result =
        RunCommand(KURVEX, {"--export", (m_dir / "piped.png").string(), "-"}, ReadFileBytes(m_strDocument));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // A picture that cannot be read loads as a null image of size 0 by 0, so the size check also
    // proves that the file is readable.
    EXPECT_EQ(QImage(QString::fromStdString((m_dir / "piped.png").string())).size(), QSize(800, 600));
    const CommandResult garbage =
        RunCommand(KURVEX, {"--export", (m_dir / "bad.png").string(), "-"}, "garbage");
    EXPECT_EQ(garbage.exitCode, 1);
    EXPECT_NE(garbage.err.find("документ со стандартного ввода не открыт"), std::string::npos) << garbage.err;
    EXPECT_FALSE(fs::exists(m_dir / "bad.png"));
}

struct CDisplayCase {
    std::string m_strName;
    std::vector<std::pair<std::string, std::string>> m_aEnvironment;  // an empty value unsets
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct.
void PrintTo(const CDisplayCase& row, std::ostream* out) {
    *out << row.m_strName;
}

class ExportDisplayTest : public ExportOutputTest, public ::testing::WithParamInterface<CDisplayCase> {};

TEST_P(ExportDisplayTest, NeedsNoneAndSaysNothingOfIt) {
    const auto environment = GetParam().m_aEnvironment;
    const CommandResult result = Export(m_dir / "sheet.png", [&] {
        for (const auto& [name, value] : environment) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
    });
    // Qt aborts the process when it cannot load a platform plugin; the text explains the exit code
    // such a run would show.
    EXPECT_EQ(result.exitCode, 0) << "-1: aborted; " << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(QImage(QString::fromStdString((m_dir / "sheet.png").string())).size(), QSize(800, 600));
}

// The last two rows name a Qt platform outright, one of them unknown, and leave WAYLAND_DISPLAY as
// the test process has it.
INSTANTIATE_TEST_SUITE_P(
    Environments, ExportDisplayTest,
    ::testing::Values(
        CDisplayCase{"DisplayWithoutAServer",
                     {{"QT_QPA_PLATFORM", ""}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":8765"}}},
        CDisplayCase{
            "BadWaylandDisplay",
            {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", "kurvex-no-such-display"}}},
        CDisplayCase{"UnknownPlatform",
                     {{"QT_QPA_PLATFORM", "kurvex-no-such-platform"}, {"DISPLAY", ":8765"}}},
        CDisplayCase{"XcbAskedForWithoutAServer", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":8765"}}}),
    [](const auto& row) { return row.param.m_strName; });

}  // namespace
