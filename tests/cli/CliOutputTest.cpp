// What kurvex-cli build writes: through the one writer of the program, so that no target that is not
// a regular file is replaced, a full disk or a file-size limit is a reported failure, a read-only
// file and the command's own input are left alone, and "-" is standard output.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "TestFolder.h"
#include "WriteTargets.h"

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

    CTestFolder m_folder;
    const fs::path m_dir = m_folder.Root();
};

class BuildTargetTest : public BuildOutputTest, public ::testing::WithParamInterface<CRefusedTarget> {};

TEST_P(BuildTargetTest, IsRefusedAndStaysAsItWas) {
    const fs::path target = m_dir / "out.kvx";
    std::string skip;
    if (!GetParam().m_pfnMake(target, skip)) {
        GTEST_SKIP() << skip;
    }
    const std::vector<std::string> before = FolderNames(m_dir);
    const CommandResult result = Build(target);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(GetParam().m_strReason), std::string::npos) << result.err;
    EXPECT_TRUE(GetParam().m_pfnIntact(target));
    EXPECT_EQ(FolderNames(m_dir), before);
}

INSTANTIATE_TEST_SUITE_P(Targets, BuildTargetTest, ::testing::ValuesIn(RefusedTargets()),
                         [](const auto& row) { return row.param.m_strName; });

TEST_F(BuildOutputTest, AFileSizeLimitIsAReportedFailureThatLeavesNoTemporaryFile) {
    WriteFileBytes(m_dir / "out.kvx", "old");
    const CommandResult result = Build(m_dir / "out.kvx", [] {
        std::signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(result.exitCode, 1) << "-1: killed by SIGXFSZ";
    EXPECT_NE(result.err.find("слишком велик"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(m_dir / "out.kvx"), "old");
    EXPECT_EQ(FolderNames(m_dir), (std::vector<std::string>{"doc.json", "out.kvx"}));
}

TEST_F(BuildOutputTest, AFullFileSystemIsAReportedFailure) {
    const CFullFileSystem full(m_dir / "full");
    if (!full.Mounted()) {
        GTEST_SKIP() << full.Skip();
    }
    const std::vector<std::string> before = FolderNames(m_dir / "full");
    const CommandResult result = Build(full.OldFile());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("нет места"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(full.OldFile()), CFullFileSystem::OLD_BYTES);
    EXPECT_EQ(FolderNames(m_dir / "full"), before);
}

TEST_F(BuildOutputTest, AReadOnlyFileIsLeftAloneInAWritableFolder) {
    const fs::path shared = m_dir / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);
    fs::permissions(m_dir, fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(m_dir / "doc.json", fs::perms::others_read, fs::perm_options::add);
    WriteFileBytes(shared / "out.kvx", "old");
    fs::permissions(shared / "out.kvx",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    uid_t uid = 0;
    gid_t gid = 0;
    if (geteuid() == 0 && !NobodyIds(uid, gid)) {
        GTEST_SKIP() << "running as root and there is no user nobody";
    }
    const CommandResult result = Build(shared / "out.kvx", [=] {
        if (geteuid() == 0 && (setgid(gid) != 0 || setuid(uid) != 0)) {
            _exit(99);
        }
    });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("только для чтения"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(shared / "out.kvx"), "old");
    EXPECT_EQ(FolderNames(shared), std::vector<std::string>{"out.kvx"});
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
    const CommandResult result = RunCommand(KURVEX_CLI, {"build", "-", "-"}, DOCUMENT_JSON);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, ReadFileBytes(m_dir / "out.kvx"));
    EXPECT_FALSE(fs::exists("-"));
    EXPECT_FALSE(fs::exists(m_dir / "-"));
}

}  // namespace
