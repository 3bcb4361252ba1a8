// kurvex --print-to ЛИСТ.pdf writes its page through the one writer of the program: targets that are
// not regular files, a full disk and a file-size limit are refused with a message and exit 1, and the
// old file stays. A settings file that is not a regular file does not stop it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "TestFolder.h"
#include "WriteTargets.h"
#include "WriterChecks.h"
#include "document/KurvexDoc.h"
#include "platform/CollectingMessageSink.h"

namespace fs = std::filesystem;

namespace {

// Long enough for any print; a program that blocks is ended by the alarm instead of hanging the suite.
constexpr unsigned PRINT_ALARM_SECONDS = 60;

class PrintOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        CKurvexDoc doc;
        doc.OnNewDocument();
        CGraph graph;
        graph.m_strExpr = "sin(x)";
        doc.m_graphs.SetAtGrow(0, graph);
        CCollectingMessageSink messages;
        ASSERT_TRUE(doc.OnSaveDocument(m_strDocument, messages));
    }

    CommandResult Print(const fs::path& page, const std::function<void()>& inChild = {}) const {
        return RunCommand(KURVEX, {"--print-to", page.string(), m_strDocument}, {}, [this, inChild] {
            setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
            alarm(PRINT_ALARM_SECONDS);
            if (inChild) {
                inChild();
            }
        });
    }

    WriterRun Writer() const {
        return [this](const fs::path& page, const std::function<void()>& inChild) {
            CommandResult result = Print(page, inChild);
            EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 127 ||
                        result.err.find("Не удалось напечатать в файл") != std::string::npos)
                << result.err;
            return result;
        };
    }

    CTestFolder m_folder;
    const fs::path m_dir = m_folder.Root();
    const std::string m_strDocument = (m_dir / "sheet.kvx").string();
};

class PrintTargetTest : public PrintOutputTest, public ::testing::WithParamInterface<CRefusedTarget> {};

TEST_P(PrintTargetTest, IsRefusedAndStaysAsItWas) {
    ExpectRefusesTarget(Writer(), GetParam(), m_dir, "out.pdf");
}

INSTANTIATE_TEST_SUITE_P(Targets, PrintTargetTest, ::testing::ValuesIn(RefusedTargets()),
                         [](const auto& row) { return row.param.m_strName; });

TEST_F(PrintOutputTest, AFullFileSystemIsAReportedFailureThatKeepsTheOldPage) {
    ExpectFullDiskReported(Writer(), m_dir, "old.pdf");
}

TEST_F(PrintOutputTest, AFileSizeLimitIsAReportedFailureThatKeepsTheOldPage) {
    ExpectFileSizeLimitReported(Writer(), m_dir / "old.pdf");
}

TEST_F(PrintOutputTest, ASettingsFileThatIsANamedPipeDoesNotBlock) {
    fs::create_directories(m_dir / "config" / "Quorvane");
    ASSERT_EQ(mkfifo((m_dir / "config" / "Quorvane" / "Kurvex.conf").c_str(), 0600), 0);
    const CommandResult result = Print(m_dir / "page.pdf");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("не обычный файл"), std::string::npos) << result.err;
    EXPECT_GT(fs::file_size(m_dir / "page.pdf"), 1000U);
    EXPECT_TRUE(fs::is_fifo(m_dir / "config" / "Quorvane" / "Kurvex.conf"));
}

}  // namespace
