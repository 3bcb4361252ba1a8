// What kurvex-cli build writes: through the one writer of the program, so that no target that is not
// a regular file is replaced, a full disk or a file-size limit is a reported failure, a read-only
// file and the command's own input are left alone, and "-" is standard output.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "TestFolder.h"
#include "WriteTargets.h"
#include "WriterChecks.h"

namespace fs = std::filesystem;

namespace {

// Large enough that a limit of 4 KiB stops its write half-way.
const std::string DOCUMENT_JSON = R"json({"zoom": 50, "graphs": [{"expr": "sin(x)", "exprX": ")json" +
                                  std::string(20000, 'x') + R"json("}]})json";

class BuildOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.empty());
        WriteFileBytes(m_dir / "doc.json", DOCUMENT_JSON);
    }

    CommandResult Build(const fs::path& output, const std::function<void()>& inChild = {}) const {
        return RunCommand(KURVEX_CLI, {"build", (m_dir / "doc.json").string(), output.string()}, {}, inChild);
    }

    WriterRun Writer() const {
        return [this](const fs::path& output, const std::function<void()>& inChild) {
            return Build(output, inChild);
        };
    }

    CTestFolder m_folder;
    const fs::path m_dir = m_folder.Root();
};

class BuildTargetTest : public BuildOutputTest, public ::testing::WithParamInterface<CRefusedTarget> {};

TEST_P(BuildTargetTest, IsRefusedAndStaysAsItWas) {
    ExpectRefusesTarget(Writer(), GetParam(), m_dir, "out.kvx");
}

INSTANTIATE_TEST_SUITE_P(Targets, BuildTargetTest, ::testing::ValuesIn(RefusedTargets()),
                         [](const auto& row) { return row.param.m_strName; });

TEST_F(BuildOutputTest, AFileSizeLimitIsAReportedFailureThatLeavesNoTemporaryFile) {
    ExpectFileSizeLimitReported(Writer(), m_dir / "out.kvx");
}

TEST_F(BuildOutputTest, AFullFileSystemIsAReportedFailure) {
    ExpectFullDiskReported(Writer(), m_dir, "old.kvx");
}

TEST_F(BuildOutputTest, AReadOnlyFileIsLeftAloneInAWritableFolder) {
    ExpectReadOnlyTargetKept(Writer(), m_dir, "out.kvx", {m_dir / "doc.json"});
}

TEST_F(BuildOutputTest, RefusesToWriteOverItsOwnInput) {
    fs::create_symlink("doc.json", m_dir / "link.kvx");
    for (const fs::path& output : {m_dir / "doc.json", m_dir / "link.kvx", m_dir / "." / "doc.json"}) {
        SCOPED_TRACE(output.string());
        const CommandResult result = Build(output);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("тот же файл"), std::string::npos) << result.err;
        EXPECT_EQ(ReadFileBytes(m_dir / "doc.json"), DOCUMENT_JSON);
    }
}

TEST_F(BuildOutputTest, ADashWritesTheDocumentToStandardOutput) {
    ASSERT_EQ(Build(m_dir / "out.kvx").exitCode, 0);
    const fs::path folder = m_dir;
    const CommandResult result = RunCommand(KURVEX_CLI, {"build", "-", "-"}, DOCUMENT_JSON, [&] {
        if (chdir(folder.c_str()) != 0) {
            _exit(99);
        }
    });
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, ReadFileBytes(m_dir / "out.kvx"));
    EXPECT_FALSE(fs::exists(m_dir / "-")) << "a file named \"-\" was written";
}

}  // namespace
