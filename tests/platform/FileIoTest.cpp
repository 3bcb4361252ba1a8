// The one writer that every file of the program goes through, and the bounded reading of standard
// input, on real files, folders, pipes, device nodes and file systems made in the test's own folder.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "WriteTargets.h"
#include "platform/FileIo.h"

namespace fs = std::filesystem;

namespace {

// Runs body in a child process and returns its exit code (-1 when a signal ended it).
template <typename Body>
int InChild(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        // _exit ends the child without running the destructors, exit handlers and stream flushes
        // it inherited through fork, so only the parent cleans up the test's objects.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An exit status keeps only eight bits, so the codes of body must lie in 0 to 255; that leaves
    // -1 free to mean a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Google Test builds a fresh fixture for each row, so what one target leaves in m_folder cannot
// show up in the next row's listing.
class WriteTargetTest : public ::testing::TestWithParam<CRefusedTarget> {
protected:
    CTestFolder m_folder;
};

TEST_P(WriteTargetTest, IsRefusedWithoutBeingOpenedAndStaysAsItWas) {
    const CRefusedTarget& target = GetParam();
    const fs::path path = m_folder.Root() / "out.kvx";
    std::string skip;
    // A target that cannot be made on this machine gives false and puts the reason in skip; the
    // row is then skipped rather than failed.
    if (!target.m_pfnMake(path, skip)) {
        GTEST_SKIP() << skip;
    }
    // Listed after the target exists, so the target's own name belongs to both lists and a new
    // name later points to the write.
    const std::vector<std::string> before = FolderNames(m_folder.Root());
    std::string message;
    // A named pipe opened for writing would block this call until a reader came: it must not.
    EXPECT_FALSE(WriteFileAtomically(path.string(), "new bytes", message));
    EXPECT_NE(message.find(target.m_strReason), std::string::npos) << message;
    EXPECT_TRUE(target.m_pfnIntact(path));
    EXPECT_EQ(FolderNames(m_folder.Root()), before) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Targets, WriteTargetTest, ::testing::ValuesIn(RefusedTargets()),
                         [](const auto& row) { return row.param.m_strName; });

TEST(WriteFileAtomically, ALinkToAFreeNameCreatesTheFileItNamesAndStaysALink) {
    CTestFolder folder;
    const fs::path link = folder.Root() / "link.kvx";
    // The link text is relative, so it resolves in the link's own folder, and real.kvx does not
    // exist yet: the writer has to follow a dangling link.
    fs::create_symlink("real.kvx", link);
    std::string message;
    ASSERT_TRUE(WriteFileAtomically(link.string(), "bytes", message)) << message;
    // Renaming a temporary file onto the link's own path would leave a regular file here and no
    // real.kvx, so both checks are needed.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(folder.Root() / "real.kvx"), "bytes");
}

// Root may write any file, so the refusal is shown as the user nobody, in a child process.
TEST(WriteFileAtomically, RefusesAFileTheUserMayNotWriteEvenInAWritableFolder) {
    CTestFolder folder;
    const fs::path shared = folder.Root() / "shared";
    fs::create_directory(shared);
    const fs::path path = shared / "doc.kvx";
    WriteFileBytes(path, "old");
    // Replacing a file by rename needs write permission on the folder only, so this write is
    // refused just when the writer looks at the file itself.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The user nobody must pass through this folder to reach shared. The add option keeps the bits
    // already set.
    fs::permissions(folder.Root(), fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(shared, fs::perms::all);
    uid_t uid = 0;
    gid_t gid = 0;
    if (geteuid() == 0 && !NobodyIds(uid, gid)) {
        GTEST_SKIP() << "running as root and there is no user nobody";
    }
    const int code = InChild([&] {
        // The group is changed first, because setgid would be refused once setuid has given up
        // root. The change cannot be undone, which is why it happens in a child.
        if (geteuid() == 0 && (setgid(gid) != 0 || setuid(uid) != 0)) {
            return 3;
        }
        std::string message;
        if (WriteFileAtomically(path.string(), "new", message)) {
            return 1;
        }
        return message.find("только для чтения") != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << "1: replaced, 2: another message, 3: could not become nobody";
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(FolderNames(shared), std::vector<std::string>{"doc.kvx"});
}

TEST(WriteFileAtomically, AFileSizeLimitIsAReportedFailureNotASignal) {
    CTestFolder folder;
    const fs::path path = folder.Root() / "doc.kvx";
    WriteFileBytes(path, "old");
    const int code = InChild([&] {
        // An ignored signal stays ignored across fork, so the default, killing action is put back
        // first; otherwise the test could pass without IgnoreFileSizeSignal having any effect.
        std::signal(SIGXFSZ, SIG_DFL);
        IgnoreFileSizeSignal();
        // The soft and hard limits are both 4096 bytes and bind the child only. Writing 100000
        // bytes crosses them, and with SIGXFSZ ignored the write call fails with EFBIG instead of
        // ending the process.
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        std::string message;
        if (WriteFileAtomically(path.string(), std::string(100000, 'x'), message)) {
            return 1;
        }
        return message.find("слишком велик") != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << "-1: killed by SIGXFSZ, 1: reported success, 2: another message";
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(FolderNames(folder.Root()), std::vector<std::string>{"doc.kvx"});
}

TEST(WriteFileAtomically, AFullFileSystemIsAReportedFailureAndKeepsTheOldFile) {
    CTestFolder folder;
    // Declared after folder, so it is destroyed before the folder that holds its mount point.
    const CFullFileSystem full(folder.Root() / "full");
    if (!full.Mounted()) {
        GTEST_SKIP() << full.Skip();
    }
    const std::vector<std::string> before = FolderNames(folder.Root() / "full");
    std::string message;
    EXPECT_FALSE(WriteFileAtomically(full.OldFile().string(), std::string(20000, 'n'), message));
    EXPECT_NE(message.find("нет места"), std::string::npos) << message;
    EXPECT_EQ(ReadFileBytes(full.OldFile()), CFullFileSystem::OLD_BYTES);
    EXPECT_EQ(FolderNames(folder.Root() / "full"), before);
}

TEST(WriteFileAtomically, KeepsTheModeOfTheFileItReplaces) {
    CTestFolder folder;
    const fs::path path = folder.Root() / "doc.kvx";
    WriteFileBytes(path, "old");
    // Mode 0604 would hardly appear by chance: a new file under umask 022 gets 0644 and mkstemp
    // gives 0600, so finding 0604 afterwards shows that the mode was carried over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    std::string message;
    ASSERT_TRUE(WriteFileAtomically(path.string(), "new", message)) << message;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(ReadFileBytes(path), "new");
}

// A writer killed mid-write leaves its temporary file; the next write of the same file removes it
// once its process is gone, and leaves everything else: a live writer's, another file's, a stranger.
TEST(WriteFileAtomically, RemovesTheTemporariesOfDeadWritersOfTheSameFile) {
    CTestFolder folder;
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) {
        _exit(0);
    }
    // Waiting reaps the child. Until then it would remain as a zombie whose process number still
    // exists, and its files would look like those of a live writer.
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string deadPid = std::to_string(dead);
    // The parent of this process stands in for another live writer, with a number different from
    // this process's own.
    const std::string livePid = std::to_string(getppid());
    const std::vector<std::string> left = {
        ".doc.kvx." + livePid + ".0.tmp",       // its writer still runs
        ".other.kvx." + deadPid + ".0.tmp",     // another file's
        ".doc.kvx.notes.tmp",                   // not a writer's name
        "doc.kvx",
    };
    // A temporary name is a dot, the target's name, the writer's process number, a counter and
    // .tmp. Counters 0 and 7 show that the removal does not depend on one counter value.
    for (const std::string& name : {".doc.kvx." + deadPid + ".0.tmp", ".doc.kvx." + deadPid + ".7.tmp"}) {
        WriteFileBytes(folder.Root() / name, std::string(4096, 'x'));
    }
    for (const std::string& name : left) {
        WriteFileBytes(folder.Root() / name, "kept");
    }
    std::string message;
    ASSERT_TRUE(WriteFileAtomically((folder.Root() / "doc.kvx").string(), "new", message)) << message;
    // doc.kvx is already in left and is overwritten, not added, so the expected names are exactly
    // that list, sorted because the vectors are compared element by element.
    std::vector<std::string> expected = left;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(folder.Root()), expected);
    EXPECT_EQ(ReadFileBytes(folder.Root() / "doc.kvx"), "new");
}

TEST(IsSameFile, ComparesTheFilesNotTheNames) {
    CTestFolder folder;
    const fs::path a = folder.Root() / "a.json";
    const fs::path b = folder.Root() / "b.json";
    // Both files hold the same bytes, so a comparison by content would wrongly match a with b.
    WriteFileBytes(a, "{}");
    WriteFileBytes(b, "{}");
    fs::create_symlink(a, folder.Root() / "link.json");
    fs::create_hard_link(a, folder.Root() / "hard.json");
    EXPECT_TRUE(IsSameFile(a.string(), a.string()));
    EXPECT_TRUE(IsSameFile(a.string(), (folder.Root() / "link.json").string()));
    EXPECT_TRUE(IsSameFile(a.string(), (folder.Root() / "hard.json").string()));
    EXPECT_TRUE(IsSameFile(a.string(), (folder.Root() / "." / "a.json").string()));
    EXPECT_FALSE(IsSameFile(a.string(), b.string()));
    EXPECT_FALSE(IsSameFile(a.string(), (folder.Root() / "missing").string()));
}

TEST(ReadUpTo, StopsOneByteBeyondWhatTheCallerCanUse) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    // This is more than a Linux pipe holds by default (65536 bytes), so the writer blocks part way
    // and depends on what the reader does.
    const std::string sent(200000, 'x');
    const pid_t writer = fork();
    if (writer == 0) {
        // The child gives up its copy of the read end; while it held one, the pipe would still
        // have a reader and the blocked write would wait forever.
        close(channel[0]);
        std::signal(SIGPIPE, SIG_DFL);
        for (std::size_t done = 0; done < sent.size();) {
            const ssize_t n = write(channel[1], sent.data() + done, sent.size() - done);
            if (n <= 0) {
                _exit(1);
            }
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string bytes;
    std::string message;
    EXPECT_TRUE(ReadUpTo(channel[0], 1000, bytes, message)) << message;
    // With a limit of 1000 the reader takes 1001 bytes: the extra one tells the caller that the
    // input is too long.
    EXPECT_EQ(bytes.size(), 1001u);
    close(channel[0]);
    int status = 0;
    waitpid(writer, &status, 0);
    // Closing the last read end kills the blocked writer with SIGPIPE. Had ReadUpTo drained all
    // 200000 bytes, the writer would have exited with 0.
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer was expected to meet a closed pipe";
}

TEST(ReadUpTo, AFolderOrAClosedDescriptorIsAReadError) {
    CTestFolder folder;
    // Opening a folder for reading succeeds; it is the later read that fails, with EISDIR.
    const int fd = open(folder.Root().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    std::string bytes = "kept";
    std::string message;
    EXPECT_FALSE(ReadUpTo(fd, 100, bytes, message));
    EXPECT_NE(message.find("папка"), std::string::npos) << message;
    close(fd);
    message.clear();
    // Nothing is opened after the close, so the same number now names no descriptor and the read
    // fails with EBADF.
    EXPECT_FALSE(ReadUpTo(fd, 100, bytes, message));
    EXPECT_NE(message.find("не удалось прочитать"), std::string::npos) << message;
    // Neither failure touches the caller's bytes.
    EXPECT_EQ(bytes, "kept");
}

}  // namespace
