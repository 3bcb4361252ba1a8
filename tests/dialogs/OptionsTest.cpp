// The sheet "Параметры" through the Parameters command: the pages, the ruler box that follows the
// axes, units and colours written back only on OK.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "CountingView.h"
#include "DialogDriver.h"
#include "dialogs/ColorSwatch.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/PropertySheet.h"
#include "document/KurvexDoc.h"

namespace {

QCheckBox* Box(const QDialog& dlg, int nId) {
    return Control<QCheckBox>(dlg, nId);
}

class OptionsTest : public ::testing::Test {
protected:
    // Registering the view makes m_view.m_nUpdates count what the document tells its views in each
    // test.
    OptionsTest() { m_doc.AddView(&m_view); }

    // The sheet answered by script; the views are told nUpdates times.
    void RunParameters(std::function<void(QDialog&)> script, int nUpdates = 1) {
        // The script is queued first because OnParameters shows the sheet and the script has to
        // close it; the checks below then see the document as the command left it.
        m_prompter.AnswerDialog(std::move(script));
        CDialogCommands commands(m_prompter, nullptr);
        commands.OnParameters(m_doc);
        EXPECT_TRUE(m_prompter.IsScriptUsedUp());
        // The counter is not reset here, so a test that opens the sheet twice sets it back to 0 in
        // between.
        EXPECT_EQ(m_view.m_nUpdates, nUpdates);
    }

    CScriptedPrompter m_prompter;
    CKurvexDoc m_doc;
    CCountingView m_view;
};

}  // namespace

TEST_F(OptionsTest, TheSheetHasThreePagesAndADisabledApply) {
    RunParameters([](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Q("Параметры"));
        auto* pTabs = dlg.findChild<QTabWidget*>();
        // The tab texts are read by index, so the count is checked first. A fatal failure leaves
        // only this lambda: the checks after the dialog still run.
        ASSERT_EQ(pTabs->count(), 3);
        EXPECT_EQ(pTabs->tabText(0), Q("Оси"));
        EXPECT_EQ(pTabs->tabText(1), Q("Единицы измерения"));
        EXPECT_EQ(pTabs->tabText(2), Q("Остальные"));
        EXPECT_EQ(pTabs->currentIndex(), 0);
        EXPECT_EQ(Control<QPushButton>(dlg, IDOK)->text(), Q("OK"));
        EXPECT_EQ(Control<QPushButton>(dlg, IDCANCEL)->text(), Q("Отмена"));
        EXPECT_FALSE(Control<QPushButton>(dlg, IDC_APPLY)->isEnabled());
        Click(dlg, IDCANCEL);
    });
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(OptionsTest, RulerFollowsTheAxesAndKeepsItsMark) {
    // A ruler switched on while the axes are off is the state that separates a disabled box from
    // an unchecked one.
    m_doc.m_bAxes = false;
    m_doc.m_bRuler = true;
    RunParameters([](QDialog& dlg) {
        EXPECT_FALSE(Box(dlg, IDC_AXES)->isChecked());
        EXPECT_FALSE(Box(dlg, IDC_RULER)->isEnabled());
        EXPECT_TRUE(Box(dlg, IDC_RULER)->isChecked());
        // The axes box is clicked twice in all and ends as it began, off; the ruler box is also
        // clicked twice and ends checked. The scale box is clicked once, so it is the one value
        // that differs at OK.
        Click(dlg, IDC_AXES);
        EXPECT_TRUE(Box(dlg, IDC_RULER)->isEnabled());
        Click(dlg, IDC_RULER);  // ruler off
        Click(dlg, IDC_RULER);  // and on again
        Click(dlg, IDC_AXES);   // axes off: the ruler box disabled, still checked
        EXPECT_FALSE(Box(dlg, IDC_RULER)->isEnabled());
        EXPECT_TRUE(Box(dlg, IDC_RULER)->isChecked());
        Click(dlg, IDC_SCALE);  // the scale text does not depend on the axes
        Click(dlg, IDOK);
    });
    EXPECT_FALSE(m_doc.m_bAxes);
    // The box was disabled when OK was pressed, and its mark is still written back. Reading a
    // disabled box as unchecked would lose the ruler setting here.
    EXPECT_TRUE(m_doc.m_bRuler);
    EXPECT_TRUE(m_doc.m_bScale);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(OptionsTest, CentimetresWrittenBackOnOk) {
    RunParameters([](QDialog& dlg) {
        ShowPage(dlg, 1);
        EXPECT_TRUE(Control<QRadioButton>(dlg, IDC_INCHES)->isChecked());
        Click(dlg, IDC_CENTIMETRES);
        ShowPage(dlg, 0);  // leaving the page reads it back
        ShowPage(dlg, 1);
        // The choice survives the change of pages while the sheet is still open, before OK has
        // been pressed.
        EXPECT_TRUE(Control<QRadioButton>(dlg, IDC_CENTIMETRES)->isChecked());
        Click(dlg, IDOK);
    });
    EXPECT_FALSE(m_doc.m_bInches);
    // The first run already left one update; without the reset the second run would count 2 where
    // RunParameters expects 1.
    m_view.m_nUpdates = 0;
    // The document now holds centimetres, so choosing inches is a real change. It also covers the
    // way back, which the first run, starting from inches, could not.
    RunParameters([](QDialog& dlg) {
        ShowPage(dlg, 1);
        Click(dlg, IDC_INCHES);
        Click(dlg, IDOK);
    });
    EXPECT_TRUE(m_doc.m_bInches);
}

TEST_F(OptionsTest, CancelLeavesEverySettingAndStillUpdatesTheViews) {
    // The colour is queued before the sheet's script although the chooser opens from within it, on
    // the click on the background button. The user accepts blue there, so only the sheet's own
    // Cancel can keep it out of the document.
    m_prompter.AnswerColor(QColor(0, 0, 255));
    RunParameters([](QDialog& dlg) {
        Click(dlg, IDC_AXES);
        Click(dlg, IDC_SCALE);
        ShowPage(dlg, 1);
        Click(dlg, IDC_CENTIMETRES);
        ShowPage(dlg, 2);
        Click(dlg, IDC_BACKGROUND);
        Click(dlg, IDCANCEL);
    });
    // Nothing was set on m_doc before the dialog, so a new document supplies the expected values
    // and the test need not repeat the defaults.
    const CKurvexDoc fresh;
    EXPECT_EQ(m_doc.m_bAxes, fresh.m_bAxes);
    EXPECT_EQ(m_doc.m_bScale, fresh.m_bScale);
    EXPECT_EQ(m_doc.m_bRuler, fresh.m_bRuler);
    EXPECT_EQ(m_doc.m_bInches, fresh.m_bInches);
    EXPECT_EQ(m_doc.m_crBack, fresh.m_crBack);
    EXPECT_FALSE(m_doc.IsModified());
}

// OK on the values the document holds already is no change: they stay, nothing is marked and
// nobody is told.
TEST_F(OptionsTest, OkWithoutOpeningThePagesKeepsTheValuesAndMarksNothing) {
    // Centimetres differ from the inches a new document starts with, so a page that was not opened
    // but wrote back its own initial state would show up here.
    m_doc.m_bInches = false;
    m_doc.m_crBack = MakeRgb(10, 20, 30);
    // The expected count is 0: an OK that changes nothing tells no view, whereas Cancel in the
    // test above still tells them once.
    RunParameters([](QDialog& dlg) { Click(dlg, IDOK); }, 0);
    EXPECT_FALSE(m_doc.m_bInches);
    EXPECT_EQ(m_doc.m_crBack, MakeRgb(10, 20, 30));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(OptionsTest, BackgroundColourInTheSwatchAndBackOnlyOnOk) {
    m_doc.m_crBack = MakeRgb(0, 0, 0);
    // The answers are taken in order: the first click on the button gets the cancelled chooser,
    // the second gets the colour.
    m_prompter.AnswerColor(std::nullopt);
    m_prompter.AnswerColor(QColor(0, 128, 255));
    RunParameters([](QDialog& dlg) {
        ShowPage(dlg, 2);
        auto* pSwatch = Control<CColorSwatch>(dlg, IDC_COLOR_SWATCH);
        QImage image = pSwatch->grab().toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 0, 0));  // black fill
        // The page and its button keep a fixed grey of 192 even though the document's background
        // is black; only the swatch shows the chosen colour.
        EXPECT_EQ(Control<QWidget>(dlg, IDD_OTHERS_PAGE)->palette().color(QPalette::Window),
                  QColor(192, 192, 192));
        EXPECT_EQ(Control<QWidget>(dlg, IDC_BACKGROUND)->palette().color(QPalette::Button),
                  QColor(192, 192, 192));
        Click(dlg, IDC_BACKGROUND);  // chooser cancelled
        EXPECT_EQ(pSwatch->GetColor(), MakeRgb(0, 0, 0));
        Click(dlg, IDC_BACKGROUND);
        image = pSwatch->grab().toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 128, 255));
        // The bottom row belongs to the swatch's frame, which stays black. This can be checked
        // only now, since with the earlier black fill frame and fill looked the same.
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 1), QColor(0, 0, 0));
        Click(dlg, IDOK);
    });
    EXPECT_EQ(m_doc.m_crBack, MakeRgb(0, 128, 255));
}
