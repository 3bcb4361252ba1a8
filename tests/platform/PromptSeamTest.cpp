// The modal seam as the window and the dialogs use it: the scripted prompter drives a real dialog,
// the message sink shows the program's box, and text crosses between QString and the code page.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "ScriptedPrompter.h"
#include "platform/qt/PromptMessageSink.h"
#include "platform/qt/QtPrompter.h"
#include "platform/qt/QtText.h"

namespace {

// A dialog with one text box whose OK opens a nested dialog through the prompter first.
class CNestingDialog : public QDialog {
public:
    CNestingDialog(CPrompter& prompter, bool bNest) {
        auto* pLayout = new QVBoxLayout(this);
        m_pEdit = new QLineEdit(this);
        // The scripts find the text box by this object name, so it must match the name they search
        // for.
        m_pEdit->setObjectName(QStringLiteral("1000"));
        pLayout->addWidget(m_pEdit);
        auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        pLayout->addWidget(pButtons);
        // The lambda holds prompter by reference, so the prompter must outlive the dialog.
        connect(pButtons, &QDialogButtonBox::accepted, this, [this, &prompter, bNest] {
            if (bNest) {
                // The inner dialog is built with bNest false, which stops the nesting at one
                // level.
                CNestingDialog inner(prompter, false);
                m_nInnerResult = prompter.ExecDialog(inner);
                // The text is copied out here because inner is destroyed at the end of this block.
                m_strInnerText = inner.m_pEdit->text();
            }
            // The outer dialog is accepted whatever the inner one returned; only m_nInnerResult
            // tells how that one ended.
            accept();
        });
        connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QLineEdit* m_pEdit = nullptr;
    // QDialog gives 0 for Rejected and 1 for Accepted, so -1 means that no nested dialog has run.
    int m_nInnerResult = -1;
    QString m_strInnerText;
};

void ClickOk(QDialog& dialog) {
    auto* pButtons = dialog.findChild<QDialogButtonBox*>();
    // A failed ASSERT returns from this helper only, which is why it returns void; the calling
    // script goes on.
    ASSERT_NE(pButtons, nullptr);
    // The button is found by its standard role, not by its text, so the click works in any
    // translation.
    QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

}  // namespace

TEST(ScriptedPrompter, DrivesNestedDialogsInOrder) {
    CScriptedPrompter prompter;
    // Scripts are used in the order they are queued. This one clicks OK on the outer dialog, and
    // that click opens the inner dialog, so the second script runs while this one is still inside
    // ClickOk.
    prompter.AnswerDialog([](QDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("1000")), QStringLiteral("outer"));
        ClickOk(dialog);
    });
    prompter.AnswerDialog([](QDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("1000")), QStringLiteral("inner"));
        ClickOk(dialog);
    });
    CNestingDialog outer(prompter, true);
    EXPECT_EQ(prompter.ExecDialog(outer), QDialog::Accepted);
    EXPECT_EQ(outer.m_pEdit->text(), QStringLiteral("outer"));
    EXPECT_EQ(outer.m_nInnerResult, QDialog::Accepted);
    EXPECT_EQ(outer.m_strInnerText, QStringLiteral("inner"));
    // A dialog that failed to open would leave its script waiting in the queue.
    EXPECT_TRUE(prompter.IsScriptUsedUp());
}

TEST(ScriptedPrompter, CancelledDialogIsRejected) {
    CScriptedPrompter prompter;
    // QDialog turns the Escape key into reject, so the Cancel button is not needed here.
    prompter.AnswerDialog([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    CNestingDialog dialog(prompter, false);
    EXPECT_EQ(prompter.ExecDialog(dialog), QDialog::Rejected);
}

TEST(PromptMessageSink, ShowsAnExclamationBoxWithTheCaption) {
    CScriptedPrompter prompter;
    CPromptMessageSink sink(prompter, nullptr, QStringLiteral("Kurvex"));
    // The message arrives as UTF-8 bytes and must reach the box with its line break intact.
    sink.ShowMessage("Ошибка.\nНеизвестная функция.");
    ASSERT_EQ(prompter.m_aShown.size(), 1u);
    EXPECT_EQ(prompter.m_aShown[0].m_strCaption, QStringLiteral("Kurvex"));
    EXPECT_EQ(prompter.m_aShown[0].m_strText, QString::fromUtf8("Ошибка.\nНеизвестная функция."));
    EXPECT_EQ(prompter.m_aShown[0].m_nIcon, CPrompter::EIcon::EXCLAMATION);
    EXPECT_EQ(prompter.m_aShown[0].m_nButtons, CPrompter::EButtons::OK);
}

// The program's own box speaks Russian on every button, whether or not Qt's translations are
// installed, and each button gives its answer.
struct CBoxButtonsCase {
    const char* name;
    CPrompter::EButtons nButtons;
    // The ampersand marks the shortcut letter and is part of what QAbstractButton::text returns,
    // so it is written here too. Both lists must have the same length, since one index serves
    // both.
    std::vector<const char*> aTexts;  // the buttons, in the order of the answers below
    std::vector<CPrompter::EAnswer> aAnswers;
};

class QtPrompterBox : public ::testing::TestWithParam<CBoxButtonsCase> {};

TEST_P(QtPrompterBox, NamesItsButtonsInRussianAndAnswersWithTheOneClicked) {
    const CBoxButtonsCase& row = GetParam();
    // The box is shown again for each answer, because one click closes it: YesNoCancel takes three
    // rounds.
    for (std::size_t i = 0; i < row.aAnswers.size(); ++i) {
        SCOPED_TRACE(row.aTexts[i]);
        QStringList shown;
        // The timer is set before MessageBox blocks and fires inside the box's own event loop, so
        // the captured locals are still alive when it runs.
        QTimer::singleShot(0, [&shown, &row, i] {
            // The box shown by MessageBox; if there were none the prompter would not have waited.
            QMessageBox* pBox = nullptr;
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                // topLevelWidgets also lists hidden windows, so visibility is checked as well as
                // the type.
                if (auto* pShown = qobject_cast<QMessageBox*>(pWidget);
                    pShown != nullptr && pShown->isVisible()) {
                    pBox = pShown;
                }
            }
            if (pBox == nullptr) {
                return;
            }
            QAbstractButton* pClick = nullptr;
            for (QAbstractButton* pButton : pBox->buttons()) {
                shown.append(pButton->text());
                if (pButton->text() == QString::fromUtf8(row.aTexts[i])) {
                    pClick = pButton;
                }
            }
            if (pClick != nullptr) {
                pClick->click();
            } else {
                // With no button of the wanted text the box is still closed, so the test fails on
                // its checks instead of hanging.
                pBox->done(-1);
            }
        });
        CQtPrompter prompter;
        const CPrompter::EAnswer nAnswer =
            prompter.MessageBox(nullptr, QStringLiteral("Kurvex"), QStringLiteral("Вопрос?"),
                                CPrompter::EIcon::EXCLAMATION, row.nButtons);
        QStringList expected;
        for (const char* pszText : row.aTexts) {
            expected.append(QString::fromUtf8(pszText));
        }
        // The order of buttons in a box depends on the platform's style, so both lists are sorted.
        // Comparing the whole lists also catches a button too many.
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(nAnswer, row.aAnswers[i]);
    }
}

// The four rows show 1 + 2 + 2 + 3 = 8 boxes in all.
INSTANTIATE_TEST_SUITE_P(
    Buttons, QtPrompterBox,
    ::testing::Values(CBoxButtonsCase{"Ok", CPrompter::EButtons::OK, {"OK"}, {CPrompter::EAnswer::OK}},
                      CBoxButtonsCase{"OkCancel",
                                      CPrompter::EButtons::OK_CANCEL,
                                      {"OK", "Отмена"},
                                      {CPrompter::EAnswer::OK, CPrompter::EAnswer::CANCEL}},
                      CBoxButtonsCase{"YesNo",
                                      CPrompter::EButtons::YES_NO,
                                      {"&Да", "&Нет"},
                                      {CPrompter::EAnswer::YES, CPrompter::EAnswer::NO}},
                      CBoxButtonsCase{
                          "YesNoCancel",
                          CPrompter::EButtons::YES_NO_CANCEL,
                          {"&Да", "&Нет", "Отмена"},
                          {CPrompter::EAnswer::YES, CPrompter::EAnswer::NO, CPrompter::EAnswer::CANCEL}}),
    CCaseName{});

TEST(QtText, CodePageCrossesBothWays) {
    std::string strBytes;
    QString strMessage;
    ASSERT_TRUE(Cp1251FromQString(QString::fromUtf8("sin(ф)"), strBytes, strMessage));
    // The letter takes two bytes in UTF-8 but the single byte F4 in code page 1251.
    EXPECT_EQ(strBytes, std::string("sin(\xF4)"));
    EXPECT_EQ(QStringFromCp1251(strBytes), QString::fromUtf8("sin(ф)"));

    strBytes = "kept";
    // U+4E2D has no place in code page 1251. The conversion fails as a whole: even the convertible
    // "x+" in front of it is not stored, and strBytes keeps its old value.
    EXPECT_FALSE(Cp1251FromQString(QString::fromUtf8("x+\u4E2D"), strBytes, strMessage));
    EXPECT_EQ(strBytes, "kept");
    EXPECT_FALSE(strMessage.isEmpty());
}
