// New, Open and Save through real files: the path, title and modified flag, the scale bar, the
// refusals, and saves that fail without harming the file already on disk.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "DocumentBytes.h"
#include "TestFolder.h"
#include "document/KurvexDoc.h"
#include "document/ScaleBarState.h"
#include "platform/CollectingMessageSink.h"

namespace fs = std::filesystem;

namespace {

// m_doc starts as a new document and m_graphDoc as one with content, so a test can save one and
// open into the other. m_messages gathers what the document reports during the test.
class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.empty());
        m_graphDoc.m_dZoom = 150.0;
        CGraph graph;
        graph.m_strExpr = "x^2";
        m_graphDoc.m_graphs.SetAtGrow(0, graph);
    }
    // Everything in the folder except the named files (left-over temporary files).
    std::vector<std::string> Leftovers(const fs::path& folder, std::vector<std::string> expected) const {
        // Looks at names directly in the folder, not in subfolders. It reports only extra names:
        // an expected file that is missing goes unnoticed here, so tests check its contents
        // separately.
        std::vector<std::string> extra;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
                extra.push_back(name);
            }
        }
        return extra;
    }

    CTestFolder m_folder;
    const fs::path m_dir = m_folder.Root();
    CKurvexDoc m_doc;
    CKurvexDoc m_graphDoc;
    CCollectingMessageSink m_messages;
};

TEST_F(DocumentFileTest, NewGivesTheNewStateAndTheScaleBarsNewState) {
    // The zoom, the graphs, the show-all flag and the modified flag are all moved away from their
    // new values first, so each must really be reset.
    m_doc.m_dZoom = 12.0;
    m_doc.m_graphs.SetAtGrow(0, CGraph{});
    m_doc.m_bShowAll = false;
    m_doc.SetModifiedFlag();
    ASSERT_TRUE(m_doc.OnNewDocument());
    // Comparing the written bytes covers every saved field at once, including ones added to the
    // format later.
    EXPECT_EQ(BytesOf(m_doc), BytesOf(CKurvexDoc{}));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), "");
    EXPECT_EQ(m_doc.GetTitle(), "Безымянный");
    EXPECT_EQ(ScaleBarStateForZoom(m_doc.m_dZoom), NewScaleBarState());
}

TEST_F(DocumentFileTest, SaveThenOpenGivesTheSameDocumentPathAndScaleBar) {
    const fs::path path = m_dir / "graphs.kvx";
    m_graphDoc.SetModifiedFlag();
    ASSERT_TRUE(m_graphDoc.OnSaveDocument(path.string(), m_messages));
    EXPECT_FALSE(m_graphDoc.IsModified());
    EXPECT_EQ(m_graphDoc.GetPathName(), path.string());
    EXPECT_EQ(m_graphDoc.GetTitle(), "graphs.kvx");
    EXPECT_EQ(ReadFileBytes(path), BytesOf(m_graphDoc));
    EXPECT_EQ(Leftovers(m_dir, {"graphs.kvx"}), std::vector<std::string>{});

    // m_doc is marked modified before opening, so the false expected below must come from the open
    // itself.
    m_doc.SetModifiedFlag();
    ASSERT_TRUE(m_doc.OnOpenDocument(path.string(), m_messages));
    EXPECT_TRUE(m_messages.Messages().empty());
    EXPECT_EQ(BytesOf(m_doc), BytesOf(m_graphDoc));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetTitle(), "graphs.kvx");
    // The scale bar follows from the zoom of 150 that SetUp gave the saved document: position 75,
    // label "2.000". The zoom itself must come back as exactly 150.0.
    EXPECT_EQ(ScaleBarStateForZoom(m_doc.m_dZoom).m_nPosition, 75);
    EXPECT_EQ(ScaleBarStateForZoom(m_doc.m_dZoom).m_strLabel, "2.000");
    EXPECT_EQ(m_doc.m_dZoom, 150.0);

    // Save, Open, Save: the file does not change.
    ASSERT_TRUE(m_doc.OnSaveDocument(path.string(), m_messages));
    EXPECT_EQ(ReadFileBytes(path), BytesOf(m_graphDoc));
}

// A refused file leaves the document it was to replace as it was: the user's work never goes
// because another file is bad.
TEST_F(DocumentFileTest, ARefusedFileLeavesTheDocumentAsItWasAndSaysSo) {
    const fs::path path = m_dir / "cut.kvx";
    const std::string bytes = BytesOf(m_graphDoc);
    // Only the last three bytes are missing, so nearly all of the file reads well. A reader that
    // filled the document as it went would have changed it before noticing the end.
    WriteFileBytes(path, bytes.substr(0, bytes.size() - 3));
    // Saved first to give the document a path and a title, which the refused open must leave in
    // place.
    ASSERT_TRUE(m_graphDoc.OnSaveDocument((m_dir / "mine.kvx").string(), m_messages));
    // Now the document in memory differs from mine.kvx too, so going back to the saved file would
    // not count as leaving it alone.
    m_graphDoc.m_bAxes = false;
    m_graphDoc.SetModifiedFlag();
    const std::string before = BytesOf(m_graphDoc);
    EXPECT_FALSE(m_graphDoc.OnOpenDocument(path.string(), m_messages));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_NE(m_messages.Messages()[0].find("не открыт"), std::string::npos) << m_messages.Messages()[0];
    EXPECT_NE(m_messages.Messages()[0].find("осталось"), std::string::npos) << m_messages.Messages()[0];
    EXPECT_EQ(BytesOf(m_graphDoc), before);
    EXPECT_EQ(m_graphDoc.GetPathName(), (m_dir / "mine.kvx").string());
    EXPECT_EQ(m_graphDoc.GetTitle(), "mine.kvx");
    EXPECT_TRUE(m_graphDoc.IsModified());
}

TEST_F(DocumentFileTest, AFileThatCannotBeReadLeavesTheDocumentAsItWas) {
    // The second path is the test's folder itself: it exists but cannot be read as a file.
    for (const fs::path& path : {m_dir / "missing.kvx", m_dir}) {
        SCOPED_TRACE(path.string());
        // The sink collects over the whole loop; without this the second pass would count two
        // messages.
        m_messages.Clear();
        m_graphDoc.SetModifiedFlag();
        const std::string before = BytesOf(m_graphDoc);
        EXPECT_FALSE(m_graphDoc.OnOpenDocument(path.string(), m_messages));
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_NE(m_messages.Messages()[0].find(path.string()), std::string::npos)
            << m_messages.Messages()[0];
        EXPECT_EQ(BytesOf(m_graphDoc), before);
        EXPECT_TRUE(m_graphDoc.IsModified());
    }
}

// How a save is made to fail, and whether the target already holds an old file to protect.
struct CSaveFailureCase {
    const char* name;
    bool needsNonRoot;  // permissions do not stop root: saved as the user nobody then
    // Sets up the obstacle inside dir and returns the path to save to. It runs in the test's own
    // process, before any change of user.
    std::function<fs::path(const fs::path& dir)> prepare;
    const char* reasonPart;
};

// What a save left: its verdict, the document's state and the one message.
struct CSaveOutcome {
    // The defaults are the wrong answers for a failed save: if no report arrives from the child
    // process, saved stays true, modified stays false, and the test fails.
    bool saved = true;
    bool modified = false;
    std::string path;
    std::string documentBytes;
    std::vector<std::string> messages;
};

// Runs the save with a sink of its own and reads the document's state only afterwards. It is
// called directly or inside the child process, so all that the test checks must be in the returned
// value.
CSaveOutcome SaveHere(CKurvexDoc& doc, const fs::path& target) {
    CCollectingMessageSink messages;
    CSaveOutcome outcome;
    outcome.saved = doc.OnSaveDocument(target.string(), messages);
    outcome.modified = doc.IsModified();
    outcome.path = doc.GetPathName();
    std::string writeMessage;
    EXPECT_TRUE(doc.WriteToBytes(outcome.documentBytes, writeMessage)) << writeMessage;
    outcome.messages = messages.Messages();
    return outcome;
}

// Folder permissions do not stop root. Running as root, the save goes to a child process that
// has given root up for the user nobody, and reports back through a pipe, each field as its
// length, a colon and its bytes.
CSaveOutcome SaveAsNobody(CKurvexDoc& doc, const fs::path& target) {
    // channel[0] is the end for reading and channel[1] the end for writing.
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    // The child works on a copy of doc, so what the save does to it cannot be seen in the parent;
    // this is why the document's bytes and flags are sent back.
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string report;
        // The order matters: once setuid has given root up, the process may no longer change its
        // groups. If a step fails nothing is saved, the report stays empty, and the parent finds
        // no fields.
        if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0) {
            const CSaveOutcome outcome = SaveHere(doc, target);
            for (const std::string& field :
                 {std::string(outcome.saved ? "1" : "0"), std::string(outcome.modified ? "1" : "0"),
                  outcome.path, outcome.documentBytes,
                  outcome.messages.size() == 1 ? outcome.messages.front() : std::string("?")}) {
                // A saved flag of "0" becomes "1:0" and an empty path "0:". As the length comes
                // first, the document's bytes may themselves contain colons and zeros.
                report += std::to_string(field.size()) + ":" + field;
            }
        }
        const ssize_t written = write(channel[1], report.data(), report.size());
        // _exit ends the child without running destructors or exit handlers, so it neither cleans
        // up what belongs to the parent nor goes on with the remaining tests.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    // The parent must close its own copy of this end: read reports the end of the data only when
    // no process holds the pipe open for writing.
    close(channel[1]);
    std::string report;
    char buffer[4096];
    // Reads everything before waitpid. The other way round, a report larger than the pipe's buffer
    // would block the child in write while the parent waited for it to end.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::string> fields;
    // For "1:03:abc" the first colon is at 1 and the length is 1, giving "0" and pos 3; the next
    // colon is at 4 and the length is 3, giving "abc" and pos 8, the end.
    for (std::size_t pos = 0; pos < report.size();) {
        const std::size_t colon = report.find(':', pos);
        if (colon == std::string::npos) {
            break;
        }
        const std::size_t length = std::stoul(report.substr(pos, colon - pos));
        fields.push_back(report.substr(colon + 1, length));
        pos = colon + 1 + length;
    }
    CSaveOutcome outcome;
    // Five fields are sent even when the message count is wrong, since "?" then takes the
    // message's place; any other number means the save was not run or the report was cut.
    EXPECT_EQ(fields.size(), 5u) << "the child could not become nobody";
    if (fields.size() == 5) {
        outcome.saved = fields[0] == "1";
        outcome.modified = fields[1] == "1";
        outcome.path = fields[2];
        outcome.documentBytes = fields[3];
        outcome.messages = {fields[4]};
    }
    return outcome;
}

// Without it GoogleTest would print the raw bytes of the row, std::function included.
void PrintTo(const CSaveFailureCase& row, std::ostream* out) {
    *out << row.name;
}

class SaveFailureTest : public DocumentFileTest, public ::testing::WithParamInterface<CSaveFailureCase> {};

TEST_P(SaveFailureTest, KeepsTheOldFileTheDocumentAndItsModifiedFlag) {
    const CSaveFailureCase& c = GetParam();
    // An ordinary user is stopped by the folder's permissions anyway, so the child process is
    // needed only under root.
    const bool asNobody = c.needsNonRoot && geteuid() == 0;
    const fs::path target = c.prepare(m_dir);
    if (asNobody) {
        // nobody may pass through the test's folder and read the one that stops the write
        fs::permissions(m_dir, fs::perms::others_exec, fs::perm_options::add);
        // Adds reading and passing through, but not writing, so the save as nobody still meets the
        // refusal the case is about.
        fs::permissions(target.parent_path(), fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
    }
    // False for a folder, a pipe or a target that does not exist; those cases have no old contents
    // to compare.
    const bool hadOldFile = fs::is_regular_file(target);
    const std::string oldBytes = hadOldFile ? ReadFileBytes(target) : std::string();
    std::vector<std::string> before;
    // In two cases the parent is a plain file or does not exist, and listing it would throw.
    if (fs::is_directory(target.parent_path())) {
        for (const auto& entry : fs::directory_iterator(target.parent_path())) {
            before.push_back(entry.path().filename().string());
        }
    }
    m_graphDoc.SetModifiedFlag();
    // Taken before the save, to be compared with what the document writes after it has failed.
    const std::string documentBytes = BytesOf(m_graphDoc);

    const CSaveOutcome outcome = asNobody ? SaveAsNobody(m_graphDoc, target) : SaveHere(m_graphDoc, target);

    EXPECT_FALSE(outcome.saved);
    ASSERT_EQ(outcome.messages.size(), 1u);
    const std::string& message = outcome.messages[0];
    EXPECT_NE(message.find("Документ не сохранён"), std::string::npos) << message;
    EXPECT_NE(message.find(c.reasonPart), std::string::npos) << message;
    EXPECT_TRUE(outcome.modified);
    // m_graphDoc has not been saved before, so its path must still be empty and not the target of
    // the failed save.
    EXPECT_EQ(outcome.path, "");
    EXPECT_EQ(outcome.documentBytes, documentBytes);
    if (hadOldFile) {
        EXPECT_EQ(ReadFileBytes(target), oldBytes);
    }
    // A save that renamed a temporary file over the target would leave a regular file where the
    // pipe was.
    if (std::string(c.name) == "TargetIsAPipe") {
        EXPECT_TRUE(fs::is_fifo(target));
    }
    if (fs::is_directory(target.parent_path())) {
        // Gives the owner back the write permission that ReadOnlyFolder took away; without it an
        // ordinary user cannot delete what the folder holds.
        fs::permissions(target.parent_path(), fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(Leftovers(target.parent_path(), before), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SaveFailureTest,
    ::testing::Values(CSaveFailureCase{"ParentIsAFile", false,
                                       [](const fs::path& dir) {
                                           // "plain" is a file used as if it were a folder, so no
                                           // path below it can exist.
                                           WriteFileBytes(dir / "plain", "x");
                                           return dir / "plain" / "doc.kvx";
                                       },
                                       "не является папкой"},
                      CSaveFailureCase{"TargetIsAFolder", false,
                                       [](const fs::path& dir) {
                                           fs::create_directory(dir / "doc.kvx");
                                           return dir / "doc.kvx";
                                       },
                                       "это папка"},
                      CSaveFailureCase{"TargetIsAPipe", false,
                                       [](const fs::path& dir) {
                                           // Nothing reads from this pipe, and an ordinary open
                                           // for writing would wait for a reader, so the save has
                                           // to look at the kind of the target first.
                                           mkfifo((dir / "doc.kvx").c_str(), 0600);
                                           return dir / "doc.kvx";
                                       },
                                       "не обычный файл"},
                      CSaveFailureCase{"FolderIsGone", false,
                                       [](const fs::path& dir) { return dir / "gone" / "doc.kvx"; }, "нет"},
                      CSaveFailureCase{"ReadOnlyFolder", true,
                                       [](const fs::path& dir) {
                                           fs::create_directory(dir / "ro");
                                           WriteFileBytes(dir / "ro" / "doc.kvx", "old contents");
                                           // Comes after doc.kvx is written, since an ordinary
                                           // user cannot create a file in the folder from here on.
                                           fs::permissions(dir / "ro",
                                                           fs::perms::owner_read | fs::perms::owner_exec);
                                           return dir / "ro" / "doc.kvx";
                                       },
                                       "нет прав доступа"}),
    CCaseName{});

// A write that fails half-way (as on a full disk): a file size limit makes write() fail with EFBIG,
// which root cannot ignore either.
TEST_F(DocumentFileTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
    const fs::path path = m_dir / "big.kvx";
    WriteFileBytes(path, "old contents");
    CGraph graph;
    // 100000 bytes of text are far more than the limit of 4096 set below, so the write starts and
    // then runs into it.
    graph.m_strExpr = std::string(100000, 'x');
    m_graphDoc.m_graphs.SetAtGrow(1, graph);
    m_graphDoc.SetModifiedFlag();

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process; with the signal ignored, write returns an
    // error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. A process without root may raise it again up to the hard
    // limit, which the restoring call needs.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = m_graphDoc.OnSaveDocument(path.string(), m_messages);
    // The limit applies to every file the process writes, the test's own output included. It is
    // lifted before the first check, as a failing ASSERT would return with it still in force.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_NE(m_messages.Messages()[0].find("слишком велик"), std::string::npos) << m_messages.Messages()[0];
    EXPECT_EQ(ReadFileBytes(path), "old contents");
    EXPECT_TRUE(m_graphDoc.IsModified());
    // The half-written temporary file must be gone as well, not only the old file kept.
    EXPECT_EQ(Leftovers(m_dir, {"big.kvx"}), std::vector<std::string>{});
}

TEST_F(DocumentFileTest, SavingOverAFileKeepsItsPermissionsAndFollowsALink) {
    const fs::path path = m_dir / "shared.kvx";
    WriteFileBytes(path, "old");
    // Mode 0640. Replacing a file by a newly created one would lose it unless the save carries the
    // mode over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(path, m_dir / "link.kvx");
    // Saved through the link: the bytes must reach shared.kvx and the link must stay a link, where
    // a rename over the given path would put a regular file in its place.
    ASSERT_TRUE(m_graphDoc.OnSaveDocument((m_dir / "link.kvx").string(), m_messages));
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.kvx"));
    EXPECT_EQ(ReadFileBytes(path), BytesOf(m_graphDoc));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The title comes from the path the user gave, not from the file the link leads to.
    EXPECT_EQ(m_graphDoc.GetTitle(), "link.kvx");
}

TEST_F(DocumentFileTest, SaveAsMovesThePathOnlyWhenItSucceeds) {
    const fs::path first = m_dir / "first.kvx";
    ASSERT_TRUE(m_graphDoc.OnSaveDocument(first.string(), m_messages));
    m_graphDoc.SetModifiedFlag();
    // The folder "missing" does not exist, so this save fails and the document must still belong
    // to first.kvx.
    EXPECT_FALSE(m_graphDoc.OnSaveDocument((m_dir / "missing" / "second.kvx").string(), m_messages));
    EXPECT_EQ(m_graphDoc.GetPathName(), first.string());
    EXPECT_TRUE(m_graphDoc.IsModified());
    ASSERT_TRUE(m_graphDoc.OnSaveDocument((m_dir / "second.kvx").string(), m_messages));
    EXPECT_EQ(m_graphDoc.GetTitle(), "second.kvx");
    // The document was not changed between the two saves, so both files must hold the same bytes;
    // the path is not part of them.
    EXPECT_EQ(ReadFileBytes(m_dir / "second.kvx"), ReadFileBytes(first));
}

}  // namespace
