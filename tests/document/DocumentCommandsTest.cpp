// The all/one and previous/next commands and the state of their menu items.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CaseName.h"
#include "CountingView.h"
#include "document/KurvexDoc.h"

namespace {

// Sets the fields directly and does not check current against the number of graphs; the row with 3
// graphs and current 3 depends on that.
CKurvexDoc DocumentWith(int graphs, std::int32_t current, bool showAll) {
    CKurvexDoc doc;
    for (int i = 0; i < graphs; ++i) {
        doc.m_graphs.SetAtGrow(i, CGraph{});
    }
    doc.m_nCurrent = current;
    doc.m_bShowAll = showAll;
    return doc;
}

// Enabled ('+'/'-') and checked ('v'/' ') of all, one, previous, next, integral and area.
std::string States(const CKurvexDoc& doc) {
    // Two characters for each command, 12 in all. "+ +v- + + + " reads: all enabled, one enabled
    // and checked, previous disabled, next, integral and area enabled.
    std::string text;
    for (const CCommandState& state : {doc.OnUpdateViewAll(), doc.OnUpdateViewOne(), doc.OnUpdatePrevGraph(),
                                       doc.OnUpdateNextGraph(), doc.OnUpdateIntegral(), doc.OnUpdateArea()}) {
        text += state.m_bEnabled ? '+' : '-';
        text += state.m_bChecked ? 'v' : ' ';
    }
    return text;
}

// One document, given by its graph count, current index and show-all flag, with the text States
// must return for it.
struct CStateCase {
    const char* name;
    int graphs;
    std::int32_t current;
    bool showAll;
    const char* states;  // all, one, prev, next, integral, area
};

// Keeps failure output to the row's name.
void PrintTo(const CStateCase& row, std::ostream* out) {
    *out << row.name;
}

class CommandStateTest : public ::testing::TestWithParam<CStateCase> {};

TEST_P(CommandStateTest, FollowsTheDocument) {
    const CStateCase& c = GetParam();
    EXPECT_EQ(States(DocumentWith(c.graphs, c.current, c.showAll)), c.states);
}

// While all graphs are shown the last four commands are disabled, even with current 1 of 3. With
// one shown, previous needs current above 0, next needs a graph after it, and integral and area
// need current to name an existing graph. So current 3 of 3 leaves only previous enabled of those
// four.
INSTANTIATE_TEST_SUITE_P(Table, CommandStateTest,
                         ::testing::Values(CStateCase{"NewDocument", 0, 0, true, "+v+ - - - - "},
                                           CStateCase{"AllShownThreeGraphs", 3, 1, true, "+v+ - - - - "},
                                           CStateCase{"OneShownNoGraphs", 0, 0, false, "+ +v- - - - "},
                                           CStateCase{"OneShownFirstOfThree", 3, 0, false, "+ +v- + + + "},
                                           CStateCase{"OneShownMiddleOfThree", 3, 1, false, "+ +v+ + + + "},
                                           CStateCase{"OneShownLastOfThree", 3, 2, false, "+ +v+ - + + "},
                                           CStateCase{"OneShownOnlyGraph", 1, 0, false, "+ +v- - + + "},
                                           CStateCase{"OneShownCurrentPastTheEnd", 3, 3, false,
                                                      "+ +v+ - - - "}),
                         CCaseName{});

TEST(DocumentCommandsTest, ToggleSwitchesBetweenAllAndOneAndTellsOfTheDisplayEachTime) {
    CKurvexDoc doc;
    CCountingView window;
    doc.AddView(&window);
    doc.OnToggleShowAll();  // "В&се" while all graphs are shown switches to one
    EXPECT_FALSE(doc.m_bShowAll);
    // The count is checked after each call, so one call sending two updates and the other none
    // would not pass.
    EXPECT_EQ(window.m_nUpdates, 1);
    doc.OnToggleShowAll();
    EXPECT_TRUE(doc.m_bShowAll);
    EXPECT_EQ(window.m_nUpdates, 2);
    EXPECT_TRUE(window.AllWere(CDocumentChange::DISPLAY));
    EXPECT_FALSE(doc.IsModified());
}

TEST(DocumentCommandsTest, NextAndPreviousStopAtTheEnds) {
    CKurvexDoc doc = DocumentWith(3, 0, true);
    CCountingView window;
    doc.AddView(&window);
    doc.OnToggleShowAll();
    // Toggling from all to one is what makes next, integral and area available; previous stays
    // disabled because current is 0.
    EXPECT_EQ(States(doc), "+ +v- + + + ");
    doc.OnNextGraph();
    doc.OnNextGraph();
    EXPECT_EQ(doc.m_nCurrent, 2);
    EXPECT_FALSE(doc.OnUpdateNextGraph().m_bEnabled);
    // Called although its menu item is disabled: the command itself has to hold current at the
    // last graph, not rely on the menu.
    doc.OnNextGraph();
    EXPECT_EQ(doc.m_nCurrent, 2);
    doc.OnPrevGraph();
    doc.OnPrevGraph();
    doc.OnPrevGraph();
    EXPECT_EQ(doc.m_nCurrent, 0);
    // One toggle, three next and three previous make 7. The third next and the third previous do
    // not move current, yet they send an update as well.
    EXPECT_EQ(window.m_nUpdates, 7);
    EXPECT_TRUE(window.AllWere(CDocumentChange::DISPLAY));
}

// No view is added here, so the commands run with nobody to tell and must still change the
// document.
TEST(DocumentCommandsTest, WithoutAMainWindowTheCommandsStillWork) {
    CKurvexDoc doc = DocumentWith(2, 0, false);
    doc.OnNextGraph();
    doc.OnToggleShowAll();
    EXPECT_EQ(doc.m_nCurrent, 1);
    EXPECT_TRUE(doc.m_bShowAll);
}

// None of the display commands marks the document modified, whichever way it was; the values
// they change are written all the same.
TEST(DocumentCommandsTest, DisplayCommandsLeaveTheModifiedFlagAndAreSavedAnyway) {
    using Command = void (CKurvexDoc::*)();
    // Pointers to members let one loop put the three commands through the same checks.
    const struct {
        const char* name;
        Command command;
    } commands[] = {{"toggle", &CKurvexDoc::OnToggleShowAll},
                    {"prev", &CKurvexDoc::OnPrevGraph},
                    {"next", &CKurvexDoc::OnNextGraph}};
    for (const auto& c : commands) {
        // Starting from false shows that a command does not set the flag, starting from true that
        // it does not clear it.
        for (const bool modified : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (modified ? " modified" : " clean"));
            // Current 1 of 3 leaves room on both sides, so previous and next both really change
            // something.
            CKurvexDoc doc = DocumentWith(3, 1, false);
            doc.SetModifiedFlag(modified);
            (doc.*c.command)();
            EXPECT_EQ(doc.IsModified(), modified);
        }
    }
    // The document starts with current 0 and all graphs shown, so both bytes checked below differ
    // from what they would be had the commands not been saved.
    CKurvexDoc doc = DocumentWith(3, 0, true);
    doc.OnToggleShowAll();
    doc.OnNextGraph();
    std::string bytes;
    std::string message;
    ASSERT_TRUE(doc.WriteToBytes(bytes, message));
    // The lowest byte of a 32-bit integer comes first, so a small value can be read from the first
    // byte of its field.
    EXPECT_EQ(bytes[12], 1);  // current
    EXPECT_EQ(bytes[40], 0);  // all graphs shown
}

TEST(GraphArrayTest, SetAtGrowAppendsAndFillsGapsWithDefaultGraphs) {
    CGraphArray graphs;
    CGraph polar;
    polar.m_nKind = GK_POLAR;
    polar.m_strExprR = "a";
    graphs.SetAtGrow(0, polar);
    // Index 3 in an array of one graph makes the size 4: slots 1 and 2 are filled with default
    // graphs and slot 3 gets polar.
    graphs.SetAtGrow(3, polar);
    ASSERT_EQ(graphs.GetSize(), 4);
    EXPECT_EQ(graphs.GetAt(1), CGraph{});
    EXPECT_EQ(graphs.GetAt(3), polar);
    // A separate CGraph, so changing it must leave the element in the array alone.
    CGraph copy = graphs.GetAt(0);
    copy.m_strExprR = "changed";
    EXPECT_EQ(graphs.GetAt(0).m_strExprR, "a");
    // ElementAt gives access to the element itself, so the assignment writes into the array.
    graphs.ElementAt(2) = copy;
    EXPECT_EQ(graphs.GetAt(2).m_strExprR, "changed");
    graphs.SetSize(0);
    EXPECT_EQ(graphs.GetSize(), 0);
}

}  // namespace

namespace {

// "Параметры" edits the five settings as one value, and the document takes all five back.
TEST(DocumentCommandsTest, TheOptionsAreOneValue) {
    CKurvexDoc doc;
    EXPECT_EQ(doc.Options(), CSheetOptions{});
    // In order: axes, scale, ruler, inches, background. Each flag is the opposite of a new
    // document's, so a setting that SetOptions left out would show.
    const CSheetOptions options{false, true, false, false, MakeRgb(1, 2, 3)};
    doc.SetOptions(options);
    EXPECT_EQ(doc.Options(), options);
    EXPECT_FALSE(doc.m_bAxes);
    EXPECT_TRUE(doc.m_bScale);
    EXPECT_FALSE(doc.m_bRuler);
    EXPECT_FALSE(doc.m_bInches);
    EXPECT_EQ(doc.m_crBack, MakeRgb(1, 2, 3));
    EXPECT_FALSE(doc.IsModified()) << "the caller marks it modified";
}

}  // namespace
