// New, Open, Save, the save prompt on every path that replaces the document, drops, the recent files
// and the command line's document.
#include <string>
#include <tuple>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMimeData>
#include <QSettings>
#include <QSlider>
#include <QUrl>

#include "QtTestText.h"
#include "DocumentBytes.h"
#include "WindowFixture.h"
#include "platform/CollectingMessageSink.h"
#include "window/CommandIds.h"
#include "window/UndoController.h"
#include "window/WindowTools.h"
#include "window/MainFrame.h"
#include "window/RecentFileList.h"
#include "window/ScaleBar.h"

namespace {

// Drops files on the window as a file manager does.
void DropFiles(QWidget& window, const QStringList& files) {
    // Both events carry a pointer to this local object. That holds because sendEvent delivers
    // before it returns.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) {
        urls.append(QUrl::fromLocalFile(file));
    }
    data.setUrls(urls);
    const QPointF point(window.width() / 2.0, window.height() / 2.0);
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // As in a real drag, a window that does not accept the enter event gets no drop. The function
    // then returns quietly, so callers have to check the document to learn whether anything was
    // opened.
    if (!enter.isAccepted()) {
        return;
    }
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // Runs what the window may have posted for later while handling the drop, so callers see the
    // finished state.
    QApplication::processEvents();
}

enum class EPath { NEW, OPEN, DROP, RECENT, CLOSE };
// YES_BUT_SAVE_CANCELLED answers Yes to the prompt and then dismisses the file chooser that Save
// As opens. It must end like CANCEL, with the document kept.
enum class EReply { YES, YES_BUT_SAVE_CANCELLED, NO, CANCEL };

struct CPromptCase {
    const char* pszName;
    EPath nPath;
    EReply nReply;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CPromptCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CPromptCase& row, std::ostream* os) {
    *os << row.pszName;
}

// Runs one test body over pairs of a path that replaces the document and a reply to the save
// prompt. RunPath reports whether the replacement happened, and the test compares that with what
// the reply should lead to.
class SavePrompt : public WindowTest, public ::testing::WithParamInterface<CPromptCase> {
protected:
    // Carries out the path on a modified untitled document; true when it went through.
    bool RunPath(EPath nPath, const QString& other) {
        switch (nPath) {
            case EPath::NEW:
                Trigger(ID_FILE_NEW);
                // New leaves no file name to compare, so success is read from the state: the zoom
                // is back at 100 from the 120 set by the test, and the modified mark is gone.
                return Doc().m_dZoom == 100.0 && !Doc().IsModified();
            case EPath::OPEN:
                Trigger(ID_FILE_OPEN);
                break;
            case EPath::DROP:
                DropFiles(Frame(), {other});
                break;
            case EPath::RECENT:
                Trigger(ID_FILE_MRU_FILE1);
                break;
            case EPath::CLOSE:
                // Closing has its own result. The comparison of file names below would say nothing
                // about it.
                return CloseWindow();
        }
        // Comparing as QFileInfo asks whether both names mean the same file, not whether they are
        // spelled alike. If the path was cancelled, the document is still untitled and does not
        // match.
        return QFileInfo(QString::fromStdString(Doc().GetPathName())) == QFileInfo(other);
    }
};

TEST_P(SavePrompt, TheAnswerDecidesAndNothingIsLost) {
    const CPromptCase& row = GetParam();
    const QString other = WriteDocument("other.kvx", 2);
    {
        QSettings settings(QStringLiteral("Quorvane"), QStringLiteral("Kurvex"));
        // The entry is stored before Start so that the first recent-file command has a document to
        // open. The other paths do not use it.
        settings.setValue(QStringLiteral("Recent File List/File1"), other);
    }
    ASSERT_TRUE(Start());
    // The slider counts in steps of two percent here: 60 gives a zoom of 120, and 75 in the tests
    // below gives 150.
    Frame().ScaleBar().Slider().setValue(60);  // zoom 120: the document is modified
    ASSERT_TRUE(Doc().IsModified());

    const QString saved = Path("saved");
    // The chooser of Open comes before the prompt; Save As after it.
    if (row.nPath == EPath::OPEN) {
        m_prompter.AnswerFile(other);
    }
    switch (row.nReply) {
        case EReply::YES:
            m_prompter.AnswerMessage(CPrompter::EAnswer::YES);
            m_prompter.AnswerFile(saved);  // Save As of the untitled document
            break;
        case EReply::YES_BUT_SAVE_CANCELLED:
            m_prompter.AnswerMessage(CPrompter::EAnswer::YES);
            // An empty name stands for a chooser closed without a choice.
            m_prompter.AnswerFile(QString());
            break;
        case EReply::NO:
            m_prompter.AnswerMessage(CPrompter::EAnswer::NO);
            break;
        case EReply::CANCEL:
            m_prompter.AnswerMessage(CPrompter::EAnswer::CANCEL);
            break;
    }
    const bool bWentThrough = RunPath(row.nPath, other);

    // Asserted because front() below needs at least one message. Taking the first one also demands
    // that the save prompt comes before any other message.
    ASSERT_FALSE(m_prompter.m_aShown.empty());
    const CScriptedPrompter::CShownMessage& prompt = m_prompter.m_aShown.front();
    EXPECT_EQ(Text(prompt.m_strText), "Сохранить изменения в документе «Безымянный»?");
    EXPECT_EQ(Text(prompt.m_strCaption), "Kurvex");
    EXPECT_EQ(prompt.m_nButtons, CPrompter::EButtons::YES_NO_CANCEL);

    const bool bSaved = row.nReply == EReply::YES;
    // Yes goes on only when the save itself succeeds, so a cancelled Save As counts as a refusal.
    const bool bGoesOn = row.nReply == EReply::YES || row.nReply == EReply::NO;
    EXPECT_EQ(bWentThrough, bGoesOn);
    // Checked for all replies, so a file written after No or Cancel fails the test as well.
    EXPECT_EQ(QFileInfo::exists(saved + QStringLiteral(".kvx")), bSaved);
    if (bSaved) {
        // The file is read into a separate document. Its zoom of 120 shows that the modified
        // document was written, not the one that took its place.
        CKurvexDoc reread;
        CCollectingMessageSink messages;
        ASSERT_TRUE(reread.OnOpenDocument((saved + QStringLiteral(".kvx")).toStdString(), messages));
        EXPECT_DOUBLE_EQ(reread.m_dZoom, 120.0);
    }
    if (!bGoesOn) {
        // The document is still the modified one, its zoom untouched.
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_DOUBLE_EQ(Doc().m_dZoom, 120.0);
        // This matters most for the close path: a refused close must leave the window on the
        // screen.
        EXPECT_TRUE(Frame().isVisible());
    }
}

// Five paths times four replies give 20 rows. A new path or reply needs its rows added by hand,
// since the table is not generated.
const CPromptCase PROMPT_CASES[] = {
    {"NewYes", EPath::NEW, EReply::YES},
    {"NewYesSaveCancelled", EPath::NEW, EReply::YES_BUT_SAVE_CANCELLED},
    {"NewNo", EPath::NEW, EReply::NO},
    {"NewCancel", EPath::NEW, EReply::CANCEL},
    {"OpenYes", EPath::OPEN, EReply::YES},
    {"OpenYesSaveCancelled", EPath::OPEN, EReply::YES_BUT_SAVE_CANCELLED},
    {"OpenNo", EPath::OPEN, EReply::NO},
    {"OpenCancel", EPath::OPEN, EReply::CANCEL},
    {"DropYes", EPath::DROP, EReply::YES},
    {"DropYesSaveCancelled", EPath::DROP, EReply::YES_BUT_SAVE_CANCELLED},
    {"DropNo", EPath::DROP, EReply::NO},
    {"DropCancel", EPath::DROP, EReply::CANCEL},
    {"RecentYes", EPath::RECENT, EReply::YES},
    {"RecentYesSaveCancelled", EPath::RECENT, EReply::YES_BUT_SAVE_CANCELLED},
    {"RecentNo", EPath::RECENT, EReply::NO},
    {"RecentCancel", EPath::RECENT, EReply::CANCEL},
    {"CloseYes", EPath::CLOSE, EReply::YES},
    {"CloseYesSaveCancelled", EPath::CLOSE, EReply::YES_BUT_SAVE_CANCELLED},
    {"CloseNo", EPath::CLOSE, EReply::NO},
    {"CloseCancel", EPath::CLOSE, EReply::CANCEL},
};

INSTANTIATE_TEST_SUITE_P(Paths, SavePrompt, ::testing::ValuesIn(PROMPT_CASES),
                         [](const ::testing::TestParamInfo<CPromptCase>& row) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores.
                             return std::string(row.param.pszName);
                         });

using DocumentFiles = WindowTest;

// Replaces a clean document by a drop and by New and then closes the window. The graph count goes
// to 1 and back to 0, which proves that the steps took effect and that the missing prompt is not
// due to nothing happening.
TEST_F(DocumentFiles, AnUnmodifiedDocumentIsReplacedWithoutAPrompt) {
    ASSERT_TRUE(Start());
    const QString other = WriteDocument("quiet.kvx", 1);
    DropFiles(Frame(), {other});
    EXPECT_EQ(Doc().m_graphs.GetSize(), 1);
    Trigger(ID_FILE_NEW);
    EXPECT_EQ(Doc().m_graphs.GetSize(), 0);
    EXPECT_TRUE(m_prompter.m_aShown.empty());
    EXPECT_TRUE(CloseWindow());
}

TEST_F(DocumentFiles, ADropOfSomethingElseIsRefused) {
    ASSERT_TRUE(Start());
    const QString text = Path("notes.txt");
    // The file really exists, so the refusal is due to its kind and not to a missing file.
    WriteFileBytes(text.toStdString(), "text");
    DropFiles(Frame(), {text});
    EXPECT_TRUE(Doc().GetPathName().empty());
    EXPECT_TRUE(m_prompter.m_aShown.empty());
}

TEST_F(DocumentFiles, SaveAsAddsTheExtensionAndSaveThenWritesThere) {
    ASSERT_TRUE(Start());
    m_prompter.AnswerFile(Path("plain"));
    Trigger(ID_FILE_SAVE_AS);
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), Path("plain.kvx"));
    // The "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unreplaced, so
    // it stands in the expected text whether or not the document is modified.
    EXPECT_EQ(Text(Frame().windowTitle()), "plain.kvx[*] - Kurvex");
    Frame().ScaleBar().Slider().setValue(75);
    Trigger(ID_FILE_SAVE);  // no chooser: the document has its file
    EXPECT_FALSE(Doc().IsModified());
    CKurvexDoc reread;
    CCollectingMessageSink messages;
    ASSERT_TRUE(reread.OnOpenDocument(Path("plain.kvx").toStdString(), messages));
    EXPECT_DOUBLE_EQ(reread.m_dZoom, 150.0);
    // A name that already ends in .kvx keeps it.
    m_prompter.AnswerFile(Path("second.KVX"));
    // The extension is recognised whatever its case: the name stays "second.KVX" and does not
    // become "second.KVX.kvx".
    Trigger(ID_FILE_SAVE_AS);
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), Path("second.KVX"));
}

// The chooser confirmed "kept", not "kept.kvx": the file with the extension is not replaced unasked.
TEST_F(DocumentFiles, SaveAsAsksBeforeTheAddedExtensionReplacesAFile) {
    ASSERT_TRUE(Start());
    const QString kept = Path("kept.kvx");
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content is not a Kurvex document, so any write over it shows in the comparison
        // below.
        file.write("someone's document");
    }
    // Opens the file anew on each call, so it gives what is on the disk at that moment. A file
    // that cannot be opened gives an empty string, which fails the comparison with the original
    // text.
    const auto bytesOfKept = [&kept] {
        QFile file(kept);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    // Makes the document modified, so the test can see that a refused replacement does not clear
    // the mark.
    Frame().ScaleBar().Slider().setValue(75);
    m_prompter.AnswerFile(Path("kept"));
    // The question about replacing follows the chooser. After No the Save As ends without taking a
    // new name, so the document stays untitled.
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);
    Trigger(ID_FILE_SAVE_AS);
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_EQ(Text(m_prompter.m_aShown[0].m_strText),
              Text(QStringLiteral("Файл «%1» уже существует. Заменить его?").arg(kept)));
    EXPECT_EQ(Text(m_prompter.m_aShown[0].m_strCaption), "Kurvex");
    EXPECT_EQ(m_prompter.m_aShown[0].m_nButtons, CPrompter::EButtons::YES_NO);
    EXPECT_EQ(bytesOfKept(), "someone's document");
    EXPECT_TRUE(Doc().GetPathName().empty());
    EXPECT_TRUE(Doc().IsModified());

    // The same name again, now with Yes: the file must hold exactly the document's bytes, and the
    // document takes over the path and loses its modified mark.
    m_prompter.AnswerFile(Path("kept"));
    m_prompter.AnswerMessage(CPrompter::EAnswer::YES);
    Trigger(ID_FILE_SAVE_AS);
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), kept);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(bytesOfKept(), BytesOf(Doc()));
    // Answers left over would mean that a question expected by the test was never asked.
    EXPECT_TRUE(m_prompter.IsScriptUsedUp());
}

TEST_F(DocumentFiles, AFailedSaveSaysSoAndKeepsTheDocumentModified) {
    ASSERT_TRUE(Start());
    Frame().ScaleBar().Slider().setValue(75);
    // The parent folder does not exist, so the file cannot be created and the save fails after a
    // name was chosen.
    m_prompter.AnswerFile(Path("no/such/folder/doc.kvx"));
    Trigger(ID_FILE_SAVE_AS);
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    // rfind with position 0 tries no later place, so this tests that the text starts with the
    // phrase. What follows it may vary.
    EXPECT_EQ(Text(m_prompter.m_aShown[0].m_strText).rfind("Документ не сохранён", 0), 0U)
        << Text(m_prompter.m_aShown[0].m_strText);
    EXPECT_EQ(Text(m_prompter.m_aShown[0].m_strCaption), "Kurvex");
    EXPECT_TRUE(Doc().IsModified());
    // A path that could not be written must not become the document's path, or the next Save would
    // go there without asking.
    EXPECT_TRUE(Doc().GetPathName().empty());
}

TEST_F(DocumentFiles, TheRecentListKeepsFourNewestFirstAndSurvivesARestart) {
    ASSERT_TRUE(Start());
    QStringList paths;
    // Opening five files in a list of four pushes out the oldest: after the loop it holds 4, 3, 2,
    // 1, and 0 is gone.
    for (int i = 0; i < 5; ++i) {
        paths.append(WriteDocument("recent" + std::to_string(i) + ".kvx", 1));
        ASSERT_TRUE(Frame().Framework().OpenDocumentFile(paths.last()));
    }
    ASSERT_TRUE(Frame().Framework().OpenDocumentFile(paths[2]));  // moves up, no repeat
    Frame().UpdateCommands();
    // Opening number 2 again moves it from third place to the front, so 4, 3, 2, 1 becomes 2, 4,
    // 3, 1.
    const QStringList expected = {paths[2], paths[4], paths[3], paths[1]};
    EXPECT_EQ(m_pApp->RecentFiles().Files(), expected);
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        const QAction& entry = Action(ID_FILE_MRU_FILE1 + i);
        EXPECT_TRUE(entry.isVisible());
        EXPECT_TRUE(entry.isEnabled());
        EXPECT_EQ(Text(entry.text()), Text(QStringLiteral("&%1 %2").arg(i + 1).arg(expected[i])));
    }
    ASSERT_TRUE(CloseWindow());
    // The first application object is destroyed before the setting is read and before the second
    // start, so the list can come back from the stored settings alone.
    m_pApp.reset();
    EXPECT_EQ(Setting(QStringLiteral("Recent File List/File1")).toString(), paths[2]);
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_pApp->RecentFiles().Files(), expected);
    // Choosing the third opens it.
    Trigger(ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), paths[3]);
}

// A recent file's name goes into the menu shortened and escaped: a huge name does not make the menu
// screen-wide, a tab does not spill into the shortcut column, "&" is no mnemonic.
TEST_F(DocumentFiles, ARecentFilesMenuTextIsShortenedAndEscaped) {
    CRecentFileList recent;
    // One name brings together a tab, an ampersand, a line break and 100000 letters, so escaping
    // and shortening are tested on the same text.
    const QString strLong = QStringLiteral("/tmp/a\tb&c\nd/") + QString(100000, QLatin1Char('y')) + QStringLiteral("/end.kvx");
    recent.Add(strLong);
    // Added last and therefore first in the list: the short name has index 0 and number 1, the
    // long one index 1 and number 2.
    recent.Add(QStringLiteral("/tmp/short & sweet.kvx"));
    const QFontMetrics metrics(QApplication::font("QMenu"));
    const QString strShort = recent.MenuText(0, metrics);
    EXPECT_EQ(Text(strShort), "&1 /tmp/short && sweet.kvx");
    const QString strText = recent.MenuText(1, metrics);
    SCOPED_TRACE(Text(strText));
    // The tab and the line break appear as the visible symbols U+2409 and U+240A, and the
    // ampersand is doubled so that the menu shows it.
    EXPECT_TRUE(strText.startsWith(QStringLiteral("&2 /tmp/a\u2409b&&c\u240Ad/")));
    EXPECT_TRUE(strText.endsWith(QStringLiteral("/end.kvx")));
    // U+2026 is the ellipsis. With the start and the end of the path both kept, the cut must lie
    // between them, and the file name stays readable.
    EXPECT_TRUE(strText.contains(QChar(0x2026)));
    EXPECT_FALSE(strText.contains(QLatin1Char('\t')));
    EXPECT_FALSE(strText.contains(QLatin1Char('\n')));
    // The allowance beyond the maximum width covers the number in front and the doubled ampersand,
    // which are measured together as "&2 &&".
    EXPECT_LE(metrics.horizontalAdvance(strText), CRecentFileList::MaxMenuTextWidth(metrics) +
                                                      metrics.horizontalAdvance(QStringLiteral("&2 &&")));
}

TEST_F(DocumentFiles, ARecentFileThatIsGoneIsReportedAndDropped) {
    const QString kept = WriteDocument("kept.kvx", 1);
    const QString gone = Path("gone.kvx");
    {
        QSettings settings(QStringLiteral("Quorvane"), QStringLiteral("Kurvex"));
        settings.setValue(QStringLiteral("Recent File List/File1"), gone);
        settings.setValue(QStringLiteral("Recent File List/File2"), kept);
        settings.setValue(QStringLiteral("Recent File List/File3"), 42);  // not a path: skipped
    }
    ASSERT_TRUE(Start());
    // The missing file is still listed after the start. It leaves the list when choosing it fails,
    // not when the list is loaded.
    EXPECT_EQ(m_pApp->RecentFiles().Files(), (QStringList{gone, kept}));
    Trigger(ID_FILE_MRU_FILE1);
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_NE(Text(m_prompter.m_aShown[0].m_strText).find("gone.kvx"), std::string::npos);
    EXPECT_EQ(m_pApp->RecentFiles().Files(), (QStringList{kept}));
    EXPECT_TRUE(Doc().GetPathName().empty());
    Frame().UpdateCommands();
    // The remaining file moves up and is renumbered as 1, and the entry after it is hidden instead
    // of staying behind with old text.
    EXPECT_EQ(Text(Action(ID_FILE_MRU_FILE1).text()), Text(QStringLiteral("&1 ") + kept));
    EXPECT_FALSE(Action(ID_FILE_MRU_FILE1 + 1).isVisible());
    m_pApp.reset();
    // The stored list must shrink too. If the old File2 stayed in the settings, the next start
    // would list the same file twice.
    EXPECT_FALSE(Setting(QStringLiteral("Recent File List/File2")).isValid());
}

using CommandLineDocument = WindowTest;

TEST_F(CommandLineDocument, NoArgumentStartsAnUntitledNewDocument) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Doc().m_graphs.GetSize(), 0);
    EXPECT_DOUBLE_EQ(Doc().m_dZoom, 100.0);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Text(Frame().windowTitle()), "Безымянный[*] - Kurvex");
}

TEST_F(CommandLineDocument, EveryStartMakesSureOfTheUsersDesktopEntry) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(QFileInfo::exists(Path("data/applications/kurvex.desktop")));
}

TEST_F(CommandLineDocument, AFileIsOpened) {
    const QString path = WriteDocument("start.kvx", 3, 400.0);
    ASSERT_TRUE(Start(path));
    EXPECT_EQ(Doc().m_graphs.GetSize(), 3);
    EXPECT_EQ(Frame().ScaleBar().Slider().value(), 50);
    // A document given at the start enters the recent list just like one opened from the window.
    EXPECT_EQ(m_pApp->RecentFiles().Files(), QStringList{path});
}

TEST_F(CommandLineDocument, AMissingFileIsReportedAndTheProgramEnds) {
    // Start reports the failure by its result, so the test expects false and goes on to look at
    // the message. The frame can still be asked, but it must not have been shown.
    EXPECT_FALSE(Start(Path("missing.kvx")));
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_EQ(Text(m_prompter.m_aShown[0].m_strText).rfind("Документ не открыт", 0), 0U)
        << Text(m_prompter.m_aShown[0].m_strText);
    EXPECT_EQ(Text(m_prompter.m_aShown[0].m_strCaption), "Kurvex");
    EXPECT_FALSE(Frame().isVisible());
}

// A failed Open keeps the document it was to replace: graphs, path, title, modified mark and undo
// history, whichever way the bad file came.
enum class EBadFile { EMPTY, RANDOM_BYTES, TRUNCATED };
// HAND_OVER calls OpenFiles on the frame directly, without a chooser, a menu command or a drop
// event.
enum class EOpenWay { OPEN, RECENT, DROP, HAND_OVER };

using CFailedOpenCase = std::tuple<EBadFile, EOpenWay>;

// Builds names such as "TruncatedHandOver". The enumerators serve as indexes into both arrays, so
// their order must match the enums, and a new enumerator needs its name here or the read goes past
// the end.
std::string FailedOpenName(const ::testing::TestParamInfo<CFailedOpenCase>& row) {
    const char* const files[] = {"Empty", "RandomBytes", "Truncated"};
    const char* const ways[] = {"Open", "Recent", "Drop", "HandOver"};
    return std::string(files[static_cast<int>(std::get<0>(row.param))]) +
           ways[static_cast<int>(std::get<1>(row.param))];
}

// Combines each kind of bad file with each way of opening one. WriteBad makes the file, and the
// test then checks that the document already in the window survives the attempt.
class FailedOpen : public WindowTest, public ::testing::WithParamInterface<CFailedOpenCase> {
protected:
    QString WriteBad(EBadFile nKind) const {
        std::string bytes;
        switch (nKind) {
            // Nothing is added to the bytes, so the file is created with length zero.
            case EBadFile::EMPTY:
                break;
            case EBadFile::RANDOM_BYTES:
                for (int i = 0; i < 300; ++i) {
                    // The bytes come from a formula, so a failure repeats on each run: 11, 84,
                    // 157, 230, then 303 % 256 = 47. The cast keeps the bit pattern of values
                    // above 127.
                    bytes.push_back(static_cast<char>((i * 73 + 11) % 256));
                }
                break;
            case EBadFile::TRUNCATED: {
                const QString whole = WriteDocument("whole.kvx", 2);
                QFile file(whole);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                bytes = file.readAll().toStdString();
                // A real document loses its last 5 bytes, so its beginning is valid and just the
                // end is missing. The subtraction relies on the document being at least 5 bytes
                // long.
                bytes.resize(bytes.size() - 5);
                break;
            }
        }
        const QString path = Path("bad.kvx");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
};

TEST_P(FailedOpen, KeepsTheDocumentItWasToReplace) {
    const auto [nBad, nWay] = GetParam();
    const QString bad = WriteBad(nBad);
    if (nWay == EOpenWay::RECENT) {
        QSettings settings(QStringLiteral("Quorvane"), QStringLiteral("Kurvex"));
        // Stored before Start, so the bad file is in the list when the window opens. Opening
        // mine.kvx then puts that one in front and moves the bad file to second place.
        settings.setValue(QStringLiteral("Recent File List/File1"), bad);
    }
    const QString mine = WriteDocument("mine.kvx", 2);
    ASSERT_TRUE(Start(mine));
    Doc().m_bAxes = false;
    Doc().SetModifiedFlag();
    // The edit is made by hand: change the field, set the modified mark, then tell the views. The
    // history is expected to hold one step afterwards.
    Doc().UpdateAllViews({CDocumentChange::EDITED});
    // Taken after the edit, so the comparison below also notices if the unsaved change to the axes
    // is lost.
    const std::string before = BytesOf(Doc());
    ASSERT_EQ(Frame().Tools().Undo().History().UndoCount(), 1U);

    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);  // the save prompt: go on without saving
    switch (nWay) {
        case EOpenWay::OPEN:
            m_prompter.AnswerFile(bad);
            Trigger(ID_FILE_OPEN);
            break;
        case EOpenWay::RECENT:
            Trigger(ID_FILE_MRU_FILE1 + 1);  // the second: the document opened at the start is first
            break;
        case EOpenWay::DROP:
            DropFiles(Frame(), {bad});
            break;
        case EOpenWay::HAND_OVER:
            Frame().OpenFiles({bad});
            break;
    }
    // Two messages in a fixed order: the save prompt first, then the report that the file was not
    // opened. The answer No has already given up the changes by then, and still the failed open
    // must not discard them.
    ASSERT_EQ(m_prompter.m_aShown.size(), 2U);
    EXPECT_NE(Text(m_prompter.m_aShown[1].m_strText).find("не открыт"), std::string::npos)
        << Text(m_prompter.m_aShown[1].m_strText);
    EXPECT_EQ(BytesOf(Doc()), before);
    // A failed open must not leave the bad file's path on the document, or the next Save would
    // write there.
    EXPECT_EQ(QFileInfo(QString::fromStdString(Doc().GetPathName())), QFileInfo(mine));
    EXPECT_EQ(Text(Frame().windowTitle()), "mine.kvx[*] - Kurvex");
    EXPECT_TRUE(Frame().isWindowModified());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Frame().Tools().Undo().History().UndoCount(), 1U);
    // The count alone would not show that the step still works. Undoing it must bring the axes
    // back in the kept document.
    Trigger(ID_EDIT_UNDO);
    EXPECT_TRUE(Doc().m_bAxes);
    Doc().SetModifiedFlag(false);  // the window closes without asking
}

// Three kinds of file times four ways give 12 cases. Combine makes the tuples in the order of
// CFailedOpenCase, the file kind first.
INSTANTIATE_TEST_SUITE_P(
    EveryWay, FailedOpen,
    ::testing::Combine(::testing::Values(EBadFile::EMPTY, EBadFile::RANDOM_BYTES, EBadFile::TRUNCATED),
                       ::testing::Values(EOpenWay::OPEN, EOpenWay::RECENT, EOpenWay::DROP, EOpenWay::HAND_OVER)),
    FailedOpenName);

}  // namespace
