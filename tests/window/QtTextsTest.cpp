// Qt's own dialogs in the window speak Russian: every text a user sees in the print preview, the
// page setup and the print dialog, except the few the program quotes in English on purpose.
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>

#include "WindowFixture.h"
#include "window/CommandIds.h"

namespace {

// The status texts of the preview's close command, from the program's own string table, and "OK",
// which Russian writes so too.
const std::set<QString> QUOTED = {QStringLiteral("Cancel Preview"), QStringLiteral("Close print preview mode"),
                                  QStringLiteral("OK")};

// Every text of the dialog that reads as English words: two or more Latin letters in a row.
std::vector<std::string> EnglishTexts(QDialog& dialog) {
    std::vector<QString> texts{dialog.windowTitle()};
    for (const QAction* pAction : dialog.findChildren<QAction*>()) {
        if (pAction->isVisible() && !pAction->isSeparator()) {
            texts.push_back(pAction->text());
            texts.push_back(pAction->toolTip());
        }
    }
    for (const QAbstractButton* pButton : dialog.findChildren<QAbstractButton*>()) {
        texts.push_back(pButton->text());
    }
    for (const QLabel* pLabel : dialog.findChildren<QLabel*>()) {
        texts.push_back(pLabel->text());
    }
    for (const QGroupBox* pBox : dialog.findChildren<QGroupBox*>()) {
        texts.push_back(pBox->title());
    }
    for (const QTabWidget* pTabs : dialog.findChildren<QTabWidget*>()) {
        for (int i = 0; i < pTabs->count(); ++i) {
            texts.push_back(pTabs->tabText(i));
        }
    }
    const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    std::vector<std::string> english;
    for (QString text : texts) {
        text.remove(QLatin1Char('&'));
        // Names of paper sizes, units and file formats are the same in every language.
        text.remove(QRegularExpression(QStringLiteral("\\b(A\\d|B\\d|PDF|mm|pt|in|Letter|Legal|Tabloid|Ledger|"
                                                      "Executive|Folio|Comm10E|DLE|C5E)\\b")));
        if (QUOTED.count(text) == 0 && word.match(text).hasMatch()) {
            english.push_back(text.toStdString());
        }
    }
    return english;
}

using QtTexts = WindowTest;

TEST_F(QtTexts, ThePrintPreviewSpeaksRussian) {
    ASSERT_TRUE(Start());
    std::vector<std::string> english{"not run"};
    m_prompter.AnswerDialog([&english](QDialog& dialog) {
        english = EnglishTexts(dialog);
        dialog.reject();
    });
    Trigger(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(english, std::vector<std::string>{});
}

TEST_F(QtTexts, ThePageSetupSpeaksRussian) {
    ASSERT_TRUE(Start());
    std::vector<std::string> english{"not run"};
    m_prompter.AnswerDialog([&english](QDialog& dialog) {
        english = EnglishTexts(dialog);
        dialog.reject();
    });
    Trigger(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(english, std::vector<std::string>{});
}

TEST_F(QtTexts, ThePrintDialogSpeaksRussian) {
    ASSERT_TRUE(Start());
    std::vector<std::string> english{"not run"};
    m_prompter.AnswerDialog([&english](QDialog& dialog) {
        english = EnglishTexts(dialog);
        dialog.reject();
    });
    Trigger(ID_FILE_PRINT);
    EXPECT_EQ(english, std::vector<std::string>{});
}

}  // namespace
