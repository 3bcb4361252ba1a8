// The About box as a user meets it: its caption, lines and buttons; "Web-сайт..." opens the home page
// and leaves the box open; OK, Enter and Escape close it.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "ScriptedPrompter.h"
#include "SettingsFolder.h"
#include "UrlCatcher.h"
#include "shell/AboutDlg.h"
#include "shell/AppSettings.h"
#include "shell/WebHelp.h"

namespace {

// m_help is built from m_settings, so it has to be declared after it: members are constructed in
// declaration order and destroyed in reverse.
class AboutDlg : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without a
        // valid store.
        ASSERT_TRUE(m_store.IsValid());
        // Only the host is stored; the tests expect the scheme and the page's path to be added
        // when the address is opened.
        m_settings.SetWebSite(QStringLiteral("kurvex.example.org"));
    }
    QPushButton* Button(CAboutDlg& dlg, int nId) { return FindControl<QPushButton>(dlg, nId); }

    CSettingsFolder m_store;
    CAppSettings m_settings;
    CUrlCatcher m_browser;
    CWebHelp m_help{m_settings};
};

TEST_F(AboutDlg, ShowsTheBoxOfTheProgram) {
    CAboutDlg dlg(m_help);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("О программе Kurvex"));
    EXPECT_FALSE(dlg.windowIcon().isNull());
    QPushButton* pOk = Button(dlg, IDOK);
    QPushButton* pWeb = Button(dlg, IDC_WEB_SITE);
    ASSERT_NE(pOk, nullptr);
    ASSERT_NE(pWeb, nullptr);
    EXPECT_EQ(pOk->text(), QStringLiteral("OK"));
    EXPECT_TRUE(pOk->isDefault());
    EXPECT_EQ(pWeb->text(), QStringLiteral("Web-сайт..."));
    EXPECT_FALSE(pWeb->isDefault());
    // OK stands above "Web-сайт...", both right of the text.
    EXPECT_LT(pOk->geometry().top(), pWeb->geometry().top());

    // Every label must be either the text or the icon: one whose text differs has to carry a
    // pixmap and a name for screen readers. Another plain label in the box would therefore fail
    // here.
    bool bTextFound = false;
    for (QLabel* pLabel : dlg.findChildren<QLabel*>()) {
        if (pLabel->text() == CAboutDlg::AboutText()) {
            bTextFound = true;
            EXPECT_EQ(pLabel->textFormat(), Qt::PlainText);
            // geometry() is relative to a widget's own parent, so the button's corner is mapped to
            // the dialog before the two are compared.
            EXPECT_LT(pLabel->geometry().right(), pOk->mapTo(&dlg, QPoint(0, 0)).x());
        } else {
            EXPECT_FALSE(pLabel->pixmap().isNull()) << "the icon";
            EXPECT_FALSE(pLabel->accessibleName().isEmpty());
        }
    }
    EXPECT_TRUE(bTextFound);
    const QStringList aLines = CAboutDlg::AboutText().split(QLatin1Char('\n'));
    ASSERT_EQ(aLines.size(), 4);
    EXPECT_EQ(aLines[0], QStringLiteral("Kurvex, версия " KURVEX_VERSION));
    EXPECT_TRUE(aLines[2].contains(QStringLiteral("Kurvex")));
}

TEST_F(AboutDlg, WebSiteTwiceOpensTheHomePageTwiceAndStaysOpen) {
    CAboutDlg dlg(m_help);
    dlg.show();
    QPushButton* pWeb = Button(dlg, IDC_WEB_SITE);
    ASSERT_NE(pWeb, nullptr);
    QTest::mouseClick(pWeb, Qt::LeftButton);
    QTest::mouseClick(pWeb, Qt::LeftButton);
    ASSERT_EQ(m_browser.m_aOpened.size(), 2U);
    for (const QUrl& url : m_browser.m_aOpened) {
        EXPECT_EQ(url.toString(), QStringLiteral("https://kurvex.example.org/rus/kurvex/index.htm"));
    }
    EXPECT_TRUE(dlg.isVisible());
    // 0 is also the value of QDialog::Rejected and of a dialog not yet finished, so the visibility
    // check above is what shows that the box stayed open.
    EXPECT_EQ(dlg.result(), 0);
}

struct CCloseCase {
    const char* pName;
    int nKey;  // 0: a click on OK
    int nResult;
};

// AboutDlg already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AboutDlgClose : public AboutDlg, public ::testing::WithParamInterface<CCloseCase> {};

TEST_P(AboutDlgClose, ClosesTheBox) {
    CAboutDlg dlg(m_help);
    dlg.show();
    // The spy has to be connected before the key or click, or it would miss the signal it counts.
    QSignalSpy finished(&dlg, &QDialog::finished);
    // The focus on the second button must not turn Enter into a visit of the site.
    Button(dlg, IDC_WEB_SITE)->setFocus();
    if (GetParam().nKey == 0) {
        QTest::mouseClick(Button(dlg, IDOK), Qt::LeftButton);
    } else {
        // Without an active window no widget may have the focus, so the key then goes to the
        // dialog itself.
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &dlg,
                        static_cast<Qt::Key>(GetParam().nKey));
    }
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(dlg.result(), GetParam().nResult);
    EXPECT_TRUE(m_browser.m_aOpened.empty());
}

// Qt gives the main Enter key and the keypad's separate codes, so each has its own row.
const CCloseCase CLOSES[] = {
    {"OkButton", 0, QDialog::Accepted},
    {"Enter", Qt::Key_Return, QDialog::Accepted},
    {"KeypadEnter", Qt::Key_Enter, QDialog::Accepted},
    {"Escape", Qt::Key_Escape, QDialog::Rejected},
};

INSTANTIATE_TEST_SUITE_P(Keys, AboutDlgClose, ::testing::ValuesIn(CLOSES),
                         [](const ::testing::TestParamInfo<CCloseCase>& row) {
                             return std::string(row.param.pName);
                         });

TEST_F(AboutDlg, RunsModallyThroughThePrompter) {
    CScriptedPrompter prompter;
    // The answer is queued first because ExecDialog returns only after the box has closed. The
    // steps in it run on the open dialog, and the Escape at their end is what lets the call
    // return.
    prompter.AnswerDialog([](QDialog& dlg) {
        QPushButton* pWeb = Control<QPushButton>(dlg, IDC_WEB_SITE);
        ASSERT_NE(pWeb, nullptr);
        QTest::mouseClick(pWeb, Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    CAboutDlg dlg(m_help);
    EXPECT_EQ(prompter.ExecDialog(dlg), QDialog::Rejected);
    // Shows that the queued steps really ran; the checks inside them would otherwise be skipped
    // unnoticed.
    EXPECT_TRUE(prompter.IsScriptUsedUp());
    EXPECT_EQ(m_browser.m_aOpened.size(), 1U);
}

}  // namespace
