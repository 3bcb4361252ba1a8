/*
 * Runs a writer program on a target it must not or cannot write, and checks for exit code 1, the
 * expected words on its error output, an unchanged target and no extra name in the folder. Three
 * helpers list the folder once the target is in place and compare after the run; the read-only one
 * expects exactly one name. Faults of the process rather than the file are set up by a function
 * passed along for the child. GTEST_SKIP returns from the helper alone, so code after the call in
 * a test body still runs.
 */
#include "WriterChecks.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "TestFolder.h"

namespace fs = std::filesystem;

void ExpectRefusesTarget(const WriterRun& run, const CRefusedTarget& target, const fs::path& folder,
                         const std::string& name) {
    const fs::path path = folder / name;
    std::string skip;
    if (!target.m_pfnMake(path, skip)) {
        GTEST_SKIP() << skip;
    }
    const std::vector<std::string> before = FolderNames(folder);
    const CommandResult result = run(path, {});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(target.m_strReason), std::string::npos) << result.err;
    EXPECT_TRUE(target.m_pfnIntact(path));
    EXPECT_EQ(FolderNames(folder), before) << "a temporary file was left behind";
}

void ExpectFileSizeLimitReported(const WriterRun& run, const fs::path& target) {
    WriteFileBytes(target, "old file");
    const std::vector<std::string> before = FolderNames(target.parent_path());
    const CommandResult result = run(target, [] {
        // An ignored signal stays ignored across exec, and the write would then fail with EFBIG
        // instead of raising a deadly signal; the default action makes the check strict.
        std::signal(SIGXFSZ, SIG_DFL);
        // The output has to exceed 2048 bytes for the limit to bite.
        const rlimit small{2048, 2048};
        setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(result.exitCode, 1) << "-1: killed by SIGXFSZ; " << result.err;
    EXPECT_NE(result.err.find("слишком велик"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(target), "old file");
    EXPECT_EQ(FolderNames(target.parent_path()), before) << "a temporary file was left behind";
}

void ExpectFullDiskReported(const WriterRun& run, const fs::path& folder, const std::string& name) {
    // Must live until the last check, since its destructor unmounts the folder that the checks
    // read.
    const CFullFileSystem full(folder / "full");
    if (!full.Mounted()) {
        GTEST_SKIP() << full.Skip();
    }
    const fs::path target = folder / "full" / name;
    // A rename within one file system keeps the bytes, so the writer meets an existing file under
    // the name it is given.
    fs::rename(full.OldFile(), target);
    const std::vector<std::string> before = FolderNames(folder / "full");
    const CommandResult result = run(target, {});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("нет места"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(target), CFullFileSystem::OLD_BYTES);
    EXPECT_EQ(FolderNames(folder / "full"), before) << "a temporary file was left behind";
}

void ExpectReadOnlyTargetKept(const WriterRun& run, const fs::path& folder, const std::string& name,
                              const std::vector<fs::path>& readable) {
    uid_t uid = 0;
    gid_t gid = 0;
    // Root passes over permission bits, so the child has to change user; otherwise both ids stay 0
    // and go unused.
    if (geteuid() == 0 && !NobodyIds(uid, gid)) {
        GTEST_SKIP() << "running as root and there is no user nobody";
    }
    const fs::path shared = folder / "shared";
    fs::create_directory(shared);
    // With the folder open to everybody, a refusal has to come from the file's own mode, not from
    // a failure to create a file beside it.
    fs::permissions(shared, fs::perms::all);
    fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
    for (const fs::path& path : readable) {
        fs::permissions(path, fs::perms::others_read, fs::perm_options::add);
    }
    const fs::path target = shared / name;
    WriteFileBytes(target, "old file");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string home = shared.string();
    const CommandResult result = run(target, [=] {
        // The group goes first: after setuid the process may no longer change it.
        if (geteuid() == 0 && (setgid(gid) != 0 || setuid(uid) != 0)) {
            _exit(99);
        }
        setenv("HOME", home.c_str(), 1);
    });
    if (result.exitCode == 127) {
        // The program could not be started as nobody: a folder above the build tree is closed to
        // other users (a checkout under a private temporary folder, say).
        GTEST_SKIP() << "the user nobody cannot reach the program to run it here";
    }
    EXPECT_EQ(result.exitCode, 1) << "99: could not become nobody; " << result.err;
    EXPECT_NE(result.err.find("только для чтения"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(target), "old file");
    // HOME is this folder too, so files the program leaves in its home also fail here.
    EXPECT_EQ(FolderNames(shared), std::vector<std::string>{name});
}
