/*
 * Replays the sheet drawing on a device context that records its calls. Each test fills a
 * document, runs OnDraw and then reads the events, either raw for pens and call order or through
 * PictureOf as segments and texts. The table of cases covers the frame, the axes and the ruler,
 * while the later tests cover the curves with their sums, the messages a drawing remembers from
 * one OnDraw to the next, and extreme coordinates or zooms. Expected numbers are logical units,
 * hundredths of an inch or of a centimetre, and y grows upward, so a sheet runs from 0 down to a
 * negative bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GraphBuilders.h"
#include "CaseName.h"
#include "PictureOf.h"
#include "document/KurvexDoc.h"
#include "platform/RecordingDeviceContext.h"
#include "view/LogicalBox.h"
#include "view/SheetDrawing.h"

namespace {

using Call = CRecordingDeviceContext::Call;
// Width 1, colour 0. The axes are expected in this pen, and it is also what a fresh recording
// device has selected, so the same value stands for the restored pen at the end of a drawing.
const CPen BLACK{1, 0};

// Appends by writing at the index equal to the current size, so graphs keep the order of the calls
// and the first one gets index 0, the number that m_nCurrent refers to.
void Add(CKurvexDoc& doc, const CGraph& graph) {
    doc.m_graphs.SetAtGrow(doc.m_graphs.GetSize(), graph);
}

// One row of the table: the document settings, the device, and what must appear on it.
struct SheetCase {
    std::string name;
    // May be null, and then the case runs on a document with its default settings.
    std::function<void(CKurvexDoc&)> setup;
    double dpi;
    // Width and height are device pixels, while everything expected below is in logical units:
    // 1000 pixels at 96 dpi are 1000 * 100 / 96 = 1041.67, a sheet 1042 wide.
    std::int32_t width;
    std::int32_t height;
    CRect sheet;
    std::vector<Text> fixedTexts;      // scale text and letters, in drawing order
    std::vector<Segment> axes;         // axes and arrowheads, in drawing order; empty when hidden
    bool ruler;                        // the ruler follows the axes
    std::vector<std::string> xLabels;  // the ruler labels worked out by hand for the case; empty to skip
    std::vector<std::string> yLabels;
};

void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetDrawingTest : public ::testing::TestWithParam<SheetCase> {};

// Checks the events in layers: the four opening calls and the closing one by position, then the
// leading texts and segments against the table, then all that remains against the reference ruler.
// Since the remainder must match exactly, a case must not add a graph that gets drawn, or its
// curve would count as ruler ticks.
TEST_P(SheetDrawingTest, DrawsTheSheet) {
    const SheetCase& c = GetParam();
    CKurvexDoc doc;
    if (c.setup) {
        c.setup(doc);
    }
    CRecordingDeviceContext dc(c.dpi, c.dpi);
    CSheetDrawing drawing;
    drawing.OnDraw(dc, doc, c.width, c.height);

    const auto& events = dc.Events();
    // The four opening events are read by index below, so a shorter recording has to stop the test
    // here.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].call, Call::SetMapMode);
    EXPECT_EQ(events[0].mode, doc.m_bInches ? MapMode::Inches : MapMode::Centimetres);
    EXPECT_EQ(events[1].call, Call::SelectPen);
    EXPECT_EQ(events[1].pen, BLACK);
    EXPECT_EQ(events[2].call, Call::SetTransparentText);
    EXPECT_TRUE(events[2].flag);
    EXPECT_EQ(events[3].call, Call::FillSolidRect);
    EXPECT_EQ(events[3].rect, c.sheet);
    EXPECT_EQ(events[3].color, doc.m_crBack);
    EXPECT_EQ(events.back().call, Call::SelectPen);
    EXPECT_EQ(events.back().pen, BLACK);  // the pen selected before, black width 1 on a fresh device

    const Picture picture = PictureOf(dc);
    // A fatal check, because the range built next would run past the end of a shorter list.
    ASSERT_GE(picture.texts.size(), c.fixedTexts.size());
    EXPECT_EQ(std::vector<Text>(picture.texts.begin(),
                                picture.texts.begin() + static_cast<long>(c.fixedTexts.size())),
              c.fixedTexts);
    // Tests the table row rather than the drawing: two axis lines and two strokes for each of the
    // two arrowheads make 6 segments, or none with the axes off.
    EXPECT_EQ(c.axes.size(), doc.m_bAxes ? 6u : 0u);
    ASSERT_GE(picture.segments.size(), c.axes.size());
    EXPECT_EQ(std::vector<Segment>(picture.segments.begin(),
                                   picture.segments.begin() + static_cast<long>(c.axes.size())),
              c.axes);

    std::vector<Segment> ticks;
    std::vector<Text> labels;
    if (c.ruler) {
        // The picture was taken before this call, so whatever PrepareSheet records on the same
        // device cannot get into the comparison.
        const CSheetMapping mapping = CSheetDrawing::PrepareSheet(dc, doc, c.width, c.height);
        ReferenceRuler({mapping.Width(), mapping.Height(), mapping.Offset().x, mapping.Offset().y,
                        doc.m_dZoom, mapping.MarkUnit()},
                       ticks, labels);
    }
    // Without a ruler the expected list stays empty, so this also proves that nothing at all is
    // drawn after the axes.
    EXPECT_EQ(std::vector<Segment>(picture.segments.begin() + static_cast<long>(c.axes.size()),
                                   picture.segments.end()),
              ticks);
    EXPECT_EQ(std::vector<Text>(picture.texts.begin() + static_cast<long>(c.fixedTexts.size()),
                                picture.texts.end()),
              labels);

    std::vector<std::string> xTexts;
    std::vector<std::string> yTexts;
    // The reference ruler is expected to list the x axis first, with all its labels at one height,
    // so a label at the height of the first one belongs to x and any other to y. With no labels
    // the loop does not run and front() is not called.
    for (const Text& label : labels) {
        (label.y == labels.front().y ? xTexts : yTexts).push_back(label.text);
    }
    if (!c.xLabels.empty()) {
        EXPECT_EQ(xTexts, c.xLabels);
    }
    if (!c.yLabels.empty()) {
        EXPECT_EQ(yTexts, c.yLabels);
    }
}

// Numbers from one end to the other, both included. Labels(-40, 40, 4) gives -40, -36 and so on up
// to 40, with 0 among them; counting down leaves 0 out. The step must not be 0, as the counter
// would then never move.
std::vector<std::string> Labels(int from, int to, int step) {
    std::vector<std::string> texts;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
        if (i != 0 || step > 0) {
            texts.push_back(std::to_string(i));
        }
    }
    return texts;
}

// The axes of an inch sheet of 800 by 600 logical units with the origin at (cx, cy).
std::vector<Segment> InchAxes(std::int32_t ox, std::int32_t oy) {
    // The arguments shift the origin from the middle of the sheet, (400, -300). With (10, -20) it
    // lies at (410, -320), and the tip of the y arrow at (410, 0) has its strokes starting 4 units
    // to either side and 4 below.
    const std::int32_t cx = 400 + ox;
    const std::int32_t cy = -300 + oy;
    return {{0, cy, 800, cy, BLACK},          {cx, 0, cx, -600, BLACK},
            {396 + ox, -4, cx, 0, BLACK},     {cx, 0, 404 + ox, -4, BLACK},
            {796, -304 + oy, 800, cy, BLACK}, {800, cy, 796, -296 + oy, BLACK}};
}

// At zoom 100 one graph unit is 100 logical units, so 800 show x from -4 to 4, and the labels -6
// to 5 run past the edges. At zoom 10 the same sheet shows -40 to 40 with a label every 4, again
// 40 logical units apart. The odd size puts the origin at (400, -300), dropping the halves of 801
// / 2 and 601 / 2.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetDrawingTest,
    ::testing::Values(
        SheetCase{"InchesZoom100", nullptr, 100, 800, 600, {0, 0, 800, -600},
                  {{384, -8, "y"}, {776, -280, "x"}}, InchAxes(0, 0), true, Labels(-6, 5, 1),
                  {"4", "3", "2", "1", "-1", "-2", "-3", "-4"}},
        SheetCase{"InchesZoom10", [](CKurvexDoc& d) { d.m_dZoom = 10.0; }, 100, 800, 600, {0, 0, 800, -600},
                  {{384, -8, "y"}, {776, -280, "x"}}, InchAxes(0, 0), true, Labels(-40, 40, 4),
                  {"28", "24", "20", "16", "12", "8", "4", "-4", "-8", "-12", "-16", "-20", "-24", "-28"}},
        SheetCase{"ScaleTextInInches", [](CKurvexDoc& d) { d.m_bScale = true; }, 100, 800, 600, {0, 0, 800, -600},
                  {{600, -20, "1 unit = 1.00 дюймов"}, {384, -8, "y"}, {776, -280, "x"}}, InchAxes(0, 0), true, {}, {}},
        SheetCase{"CentimetresZoom100",
                  [](CKurvexDoc& d) {
                      // 800 pixels at 100 dpi are 8 inches or 20.32 cm, hence 2032 units. The
                      // arrow strokes of 4 units become 10.16, and the fraction is cut toward
                      // zero: 1016 - 10.16 = 1005.84 is drawn at 1005, and -762 + 10.16 = -751.84
                      // at -751.
                      d.m_bInches = false;
                      d.m_bScale = true;
                  },
                  100, 800, 600, {0, 0, 2032, -1524},
                  {{1530, -50, "1 unit = 1.00 сантиметров"}, {975, -20, "y"}, {1971, -711, "x"}},
                  {{0, -762, 2032, -762, BLACK},
                   {1016, 0, 1016, -1524, BLACK},
                   {1005, -10, 1016, 0, BLACK},
                   {1016, 0, 1026, -10, BLACK},
                   {2021, -772, 2032, -762, BLACK},
                   {2032, -762, 2021, -751, BLACK}},
                  true, Labels(-12, 11, 1), {}},
        SheetCase{"ScaleTextOfAZoomOf250", [](CKurvexDoc& d) {
                      d.m_bScale = true;
                      d.m_bAxes = false;
                      // The scale text shows the zoom divided by 100, so 250 reads 2.50.
                      d.m_dZoom = 250.0;
                  },
                  100, 800, 600, {0, 0, 800, -600}, {{600, -20, "1 unit = 2.50 дюймов"}}, {}, false, {}, {}},
        // 0.4 / 100 in "%.2f" would read 0.00: a scale that is not zero gets three significant digits.
        SheetCase{"ScaleTextOfAZoomOfPointFour", [](CKurvexDoc& d) {
                      d.m_bScale = true;
                      d.m_bAxes = false;
                      d.m_dZoom = 0.4;
                  },
                  100, 800, 600, {0, 0, 800, -600}, {{600, -20, "1 unit = 0.00400 дюймов"}}, {}, false, {}, {}},
        SheetCase{"AxesOffHidesTheRuler", [](CKurvexDoc& d) {
                      d.m_bAxes = false;
                      // The ruler is switched on explicitly, to show that hiding the axes takes
                      // away its ticks and labels, and the axis letters too.
                      d.m_bRuler = true;
                  },
                  100, 800, 600, {0, 0, 800, -600}, {}, {}, false, {}, {}},
        SheetCase{"RulerOff", [](CKurvexDoc& d) { d.m_bRuler = false; }, 100, 800, 600, {0, 0, 800, -600},
                  {{384, -8, "y"}, {776, -280, "x"}}, InchAxes(0, 0), false, {}, {}},
        SheetCase{"DragRightAndDown", [](CKurvexDoc& d) {
                      d.m_nOffsetX = 10;
                      // Offsets count pixels with y downward, so 20 down becomes -20 in logical
                      // units, where y grows upward. The letters move along with their axes, y
                      // from 384 to 394 and x from -280 to -300, but the scale text stays put.
                      d.m_nOffsetY = 20;
                      d.m_bScale = true;
                  },
                  100, 800, 600, {0, 0, 800, -600},
                  {{600, -20, "1 unit = 1.00 дюймов"}, {394, -8, "y"}, {776, -300, "x"}}, InchAxes(10, -20), true, {}, {}},
        SheetCase{"OddSize", nullptr, 100, 801, 601, {0, 0, 801, -601}, {{384, -8, "y"}, {777, -280, "x"}},
                  {{0, -300, 801, -300, BLACK},
                   {400, 0, 400, -601, BLACK},
                   {396, -4, 400, 0, BLACK},
                   {400, 0, 404, -4, BLACK},
                   {797, -304, 801, -300, BLACK},
                   {801, -300, 797, -296, BLACK}},
                  true, {}, {}},
        SheetCase{"ScreenAt96Dpi", [](CKurvexDoc& d) { d.m_dZoom = 37.5; }, 96, 1000, 700, {0, 0, 1042, -729},
                  {{505, -8, "y"}, {1018, -344, "x"}},
                  {{0, -364, 1042, -364, BLACK},
                   {521, 0, 521, -729, BLACK},
                   {517, -4, 521, 0, BLACK},
                   {521, 0, 525, -4, BLACK},
                   {1038, -368, 1042, -364, BLACK},
                   {1042, -364, 1038, -360, BLACK}},
                  true, {}, {}},
        SheetCase{"ShowOneWithoutGraphs", [](CKurvexDoc& d) { d.m_bShowAll = false; }, 100, 800, 600,
                  {0, 0, 800, -600}, {{384, -8, "y"}, {776, -280, "x"}}, InchAxes(0, 0), true, {}, {}},
        SheetCase{"ShowOneWithCurrentPastTheEnd",
                  [](CKurvexDoc& d) {
                      d.m_bShowAll = false;
                      Add(d, ExplicitGraph("x", 0, 1, 0.5));
                      // The list holds one graph, at index 0, so index 1 is just past the end. The
                      // sheet must still be drawn, only without a curve; a drawn one would show up
                      // among the ruler segments.
                      d.m_nCurrent = 1;
                  },
                  100, 800, 600, {0, 0, 800, -600}, {{384, -8, "y"}, {776, -280, "x"}}, InchAxes(0, 0), true, {},
                  {}},
        SheetCase{"ColouredSheet", [](CKurvexDoc& d) { d.m_crBack = MakeRgb(10, 200, 30); }, 100, 800, 600,
                  {0, 0, 800, -600}, {{384, -8, "y"}, {776, -280, "x"}}, InchAxes(0, 0), true, {}, {}}),
    CCaseName{});

// Two graphs with different pens make the order visible, both in the pen changes and in the
// segments.
TEST(SheetDrawing, ShowAllTracesEveryGraphInListOrder) {
    CKurvexDoc doc;
    Add(doc, ExplicitGraph("x", 0, 1, 0.5, MakeRgb(255, 0, 0), 3));
    Add(doc, ExplicitGraph("-x", 0, 1, 0.5, MakeRgb(0, 0, 255), 1));
    CRecordingDeviceContext dc(100, 100);
    CSheetDrawing drawing;
    EXPECT_TRUE(drawing.m_bBroken);  // nothing traced yet
    drawing.OnDraw(dc, doc, 800, 600);
    std::vector<CPen> pens;
    for (const auto& e : dc.Events()) {
        if (e.call == Call::SelectPen) {
            pens.push_back(e.pen);
        }
    }
    // Black for the sheet, then for each graph its own pen followed by black again, and finally
    // the pen that was selected before the drawing began.
    EXPECT_EQ(pens, (std::vector<CPen>{
                        BLACK, {3, MakeRgb(255, 0, 0)}, BLACK, {1, MakeRgb(0, 0, 255)}, BLACK, BLACK}));
    // The sums belong to the last graph.
    EXPECT_FALSE(drawing.m_bBroken);
    // The sum takes the value at the end of each step: (-0.5 - 1) * 0.5 = -0.75, not the exact
    // -0.5. The area adds the same terms without their sign.
    EXPECT_DOUBLE_EQ(drawing.m_dIntegral, -0.75);
    EXPECT_DOUBLE_EQ(drawing.m_dArea, 0.75);
    const Picture picture = PictureOf(dc);
    // Curves come after the axes and the ruler, so the last four segments are two chords of each
    // graph. The sample (0.5, 0.5) lands at 400 + 50 and -300 + 50, that is (450, -250).
    const std::vector<Segment> last(picture.segments.end() - 4, picture.segments.end());
    EXPECT_EQ(last, (std::vector<Segment>{{400, -300, 450, -250, {3, MakeRgb(255, 0, 0)}},
                                          {450, -250, 500, -200, {3, MakeRgb(255, 0, 0)}},
                                          {400, -300, 450, -350, {1, MakeRgb(0, 0, 255)}},
                                          {450, -350, 500, -400, {1, MakeRgb(0, 0, 255)}}}));
}

// One drawing object serves all three rounds, so the broken flag and the integral must start
// afresh in each OnDraw: the graph after the broken one has to report itself whole again.
TEST(SheetDrawing, ShowOneTracesOnlyTheCurrentGraph) {
    CKurvexDoc doc;
    doc.m_bShowAll = false;
    Add(doc, ExplicitGraph("x", 0, 1, 0.5));
    // The samples step over 0, from -0.1 to 0.2, so the value jumps from -10 to 5. That chord is
    // about 15 long, above the default threshold of 10, and is left out, which sets m_bBroken.
    Add(doc, ExplicitGraph("1/x", -1, 1, 0.3));
    Add(doc, ExplicitGraph("-x", 0, 1, 0.5));
    CSheetDrawing drawing;
    for (const std::int32_t current : {0, 1, 2}) {
        SCOPED_TRACE(current);
        doc.m_nCurrent = current;
        CRecordingDeviceContext dc(100, 100);
        drawing.OnDraw(dc, doc, 800, 600);
        const auto pens = std::count_if(dc.Events().begin(), dc.Events().end(),
                                        [](const auto& e) { return e.call == Call::SelectPen; });
        EXPECT_EQ(pens, 4);  // black, the graph's, black back, the previous
        EXPECT_EQ(drawing.m_bBroken, current == 1);
        if (current != 1) {
            EXPECT_DOUBLE_EQ(drawing.m_dIntegral, current == 0 ? 0.75 : -0.75);
        }
    }
}

// At 96 dpi an offset of 13 pixels is 13.54 logical units, so a conversion written back into the
// document would show, and repeating the drawing would make it grow.
TEST(SheetDrawing, DrawingLeavesTheDocumentAsItWas) {
    CKurvexDoc doc;
    doc.m_nOffsetX = 13;
    doc.m_nOffsetY = -7;
    Add(doc, ExplicitGraph("X^2", -1, 1, 0.1));
    const CKurvexDoc before = doc;
    CSheetDrawing drawing;
    for (int i = 0; i < 3; ++i) {
        CRecordingDeviceContext dc(96, 96);
        drawing.OnDraw(dc, doc, 640, 480);
    }
    EXPECT_EQ(doc.m_nOffsetX, before.m_nOffsetX);
    EXPECT_EQ(doc.m_nOffsetY, before.m_nOffsetY);
    EXPECT_EQ(doc.m_graphs, before.m_graphs);  // the tracer works on copies
}

// The scale text is switched on because it is the first text on a sheet. Comparing the first event
// of either sort is enough: if the mode is set before the first text, it is set before the others.
TEST(SheetDrawing, TextIsTransparentBeforeAnyText) {
    CKurvexDoc doc;
    doc.m_bScale = true;
    CRecordingDeviceContext dc(100, 100);
    CSheetDrawing drawing;
    drawing.OnDraw(dc, doc, 800, 600);
    const auto& events = dc.Events();
    const auto transparent = std::find_if(events.begin(), events.end(),
                                          [](const auto& e) { return e.call == Call::SetTransparentText; });
    const auto text =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.call == Call::TextOut; });
    // Both iterators must point at real events before one is dereferenced and their positions are
    // compared.
    ASSERT_NE(transparent, events.end());
    ASSERT_NE(text, events.end());
    EXPECT_TRUE(transparent->flag);
    EXPECT_LT(transparent - events.begin(), text - events.begin());
}

// Messages of a drawing: collected, each once, again only after the graphs change.
class SheetMessagesTest : public ::testing::Test {
protected:
    // Draws on a new device each time but with the same m_drawing, so a difference between two
    // calls comes from what the drawing remembers or from a changed document. Returns the messages
    // that are new since the last call.
    std::vector<std::string> Draw() {
        CRecordingDeviceContext dc(100, 100);
        m_drawing.OnDraw(dc, m_doc, 800, 600);
        return m_drawing.TakeMessages();
    }
    CKurvexDoc m_doc;
    // Holds the memory of reported messages. GoogleTest builds a new fixture for every test, so
    // nothing carries over from one test to the next.
    CSheetDrawing m_drawing;
};

TEST_F(SheetMessagesTest, CheckerMessageOncePerText) {
    Add(m_doc, ExplicitGraph("x+", 0, 1, 0.5));
    Add(m_doc, ExplicitGraph("x+", 0, 2, 0.5));  // the same text: one message
    EXPECT_EQ(Draw().size(), 1u);
    EXPECT_TRUE(Draw().empty());
    EXPECT_TRUE(Draw().empty());
}

TEST_F(SheetMessagesTest, ChangedTextIsReportedAgain) {
    Add(m_doc, ExplicitGraph("x+", 0, 1, 0.5));
    EXPECT_EQ(Draw().size(), 1u);
    m_doc.m_graphs.ElementAt(0).m_strExpr = "(x";
    EXPECT_EQ(Draw().size(), 1u);
    // A valid text in between gives no message, and it also means that the first fault is gone
    // from the graphs for a while before it returns below.
    m_doc.m_graphs.ElementAt(0).m_strExpr = "x";
    EXPECT_TRUE(Draw().empty());
    m_doc.m_graphs.ElementAt(0).m_strExpr = "x+";  // back to the first fault: the graphs changed
    EXPECT_EQ(Draw().size(), 1u);
}

// Choosing another graph to show does not change the graphs. The faulty one leaves the sheet and
// comes back, and its message must not be repeated.
TEST_F(SheetMessagesTest, SwitchingTheCurrentGraphDoesNotRepeat) {
    Add(m_doc, ExplicitGraph("x+", 0, 1, 0.5));
    Add(m_doc, ExplicitGraph("x", 0, 1, 0.5));
    m_doc.m_bShowAll = false;
    EXPECT_EQ(Draw().size(), 1u);
    m_doc.m_nCurrent = 1;
    EXPECT_TRUE(Draw().empty());
    m_doc.m_nCurrent = 0;
    EXPECT_TRUE(Draw().empty());
}

TEST_F(SheetMessagesTest, ResetReportsAgain) {
    Add(m_doc, ExplicitGraph("x+", 0, 1, 0.5));
    EXPECT_EQ(Draw().size(), 1u);
    m_drawing.ResetReportedMessages();
    EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(SheetMessagesTest, RangeNoticesOnce) {
    Add(m_doc, ExplicitGraph("x", 0, 1, 0.0));
    CGraph unknown = ExplicitGraph("x", 0, 1, 0.5);
    unknown.m_nKind = 7;
    Add(m_doc, unknown);
    // Kept in a variable because a second Draw would return nothing. The messages follow the order
    // of the graphs: the zero step first, then the unknown kind.
    const auto messages = Draw();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("шаг 0 должен быть положительным"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("неизвестный способ задания 7"), std::string::npos) << messages[1];
    EXPECT_TRUE(Draw().empty());
    m_doc.m_graphs.ElementAt(0).m_dStep = -1.0;
    // One message, not two: the new step makes a new text, while the notice about kind 7 has
    // already been given and still holds, so it stays quiet although the graphs changed.
    EXPECT_EQ(Draw().size(), 1u);
}

// y = 50 from 0 to 140 by 20 under the default threshold 10: every chord is at least 20 long, so no
// two samples are joined and nothing shows. The drawing says why, once.
TEST_F(SheetMessagesTest, StepAboveTheBreakThresholdNoticesOnce) {
    Add(m_doc, ExplicitGraph("50", 0, 140, 20));
    const auto messages = Draw();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "График «50» не нарисован: шаг 20 больше, чем «Точки разрыва» (10), и никакие две соседние "
              "точки не соединяются.\nУменьшите шаг или увеличьте «Точки разрыва».");
    // With no two samples joined the curve counts as broken too.
    EXPECT_TRUE(m_drawing.m_bBroken);
    EXPECT_TRUE(Draw().empty());
    // Another threshold still above the step is another notice; one the step fits under is none.
    m_doc.m_graphs.ElementAt(0).m_dBreak = 19.5;
    // The notice quotes the threshold, so 19.5 instead of 10 makes a different text, which has not
    // been reported yet.
    EXPECT_EQ(Draw().size(), 1u);
    m_doc.m_graphs.ElementAt(0).m_dBreak = 20.0;  // a chord equal to the threshold is joined
    EXPECT_TRUE(Draw().empty());
    EXPECT_FALSE(m_drawing.m_bBroken);
}

// The chord test is made for explicit graphs only: the other kinds join their samples whatever
// the threshold, and a range of one sample has nothing to join.
TEST_F(SheetMessagesTest, StepAboveTheBreakThresholdIsNoNoticeWhereNothingIsCut) {
    CGraph polar = ExplicitGraph("", 0, 140, 20);
    polar.m_nKind = GK_POLAR;
    // With a radius of 50 and angle steps of 20 radians, neighbouring samples are 2 * 50 * |sin
    // 10| = 54 apart, far above the threshold of 10, and still they are joined without a notice.
    polar.m_strExprR = "50";
    Add(m_doc, polar);
    Add(m_doc, ExplicitGraph("50", 3, 3, 20));
    EXPECT_TRUE(Draw().empty());
}

TEST(SheetDrawing, CurveBeyond32BitsKeepsItsVisiblePart) {
    // A parametric diagonal between points ten billion units away crosses the sheet through the origin.
    CKurvexDoc doc;
    // Without axes and ruler the segments in the picture belong to the curve alone.
    doc.m_bAxes = false;
    CGraph graph;
    graph.m_nKind = GK_PARAMETRIC;
    graph.m_strExprX = "t*100000000";
    graph.m_strExprY = "t*100000000";
    graph.m_dStart = -1.0;
    graph.m_dEnd = 1.0;
    // A step as long as the range leaves two samples and one chord, whose ends at 100 logical
    // units per unit lie at ten billion, while a 32-bit integer ends near 2.1 billion.
    graph.m_dStep = 2.0;
    Add(doc, graph);
    CRecordingDeviceContext dc(100, 100);
    CSheetDrawing drawing;
    drawing.OnDraw(dc, doc, 800, 600);
    const Picture picture = PictureOf(dc);
    ASSERT_EQ(picture.segments.size(), 1u);
    const Segment& s = picture.segments[0];
    for (const std::int32_t v : {s.x0, s.y0, s.x1, s.y1}) {
        // Converted to double first, because the absolute value of the smallest 32-bit integer
        // does not fit in that type.
        EXPECT_LE(std::abs(static_cast<double>(v)), CLogicalBox::LIMIT);
    }
    // The distance of the origin (400, -300) from the drawn line.
    const double dx = s.x1 - s.x0;
    const double dy = s.y1 - s.y0;
    // The cross product of the line's direction with the vector from its start to the origin,
    // divided by the length, is the perpendicular distance. Less than 1 allows for ends rounded to
    // whole units.
    const double distance = std::fabs(dx * (-300.0 - s.y0) - dy * (400.0 - s.x0)) / std::hypot(dx, dy);
    EXPECT_LT(distance, 1.0);
    // The ends have to lie beyond the sheet, so that the place where the line was cut is not seen.
    EXPECT_LT(s.x0, 0);
    EXPECT_GT(s.x1, 800);
}

TEST(SheetDrawing, SteepCurveStaysOnItsLine) {
    // y = 1e9 x: from far below the sheet through the origin to far above it.
    CKurvexDoc doc;
    doc.m_bAxes = false;
    CGraph graph = ExplicitGraph("x*1000000000", -1, 1, 1);
    // The two chords are a billion units long, so the threshold must be larger still, or both
    // would be left out as breaks.
    graph.m_dBreak = 1e300;
    Add(doc, graph);
    CRecordingDeviceContext dc(100, 100);
    CSheetDrawing drawing;
    drawing.OnDraw(dc, doc, 800, 600);
    const Picture picture = PictureOf(dc);
    ASSERT_EQ(picture.segments.size(), 2u);
    EXPECT_EQ(picture.segments[0].x1, 400);
    EXPECT_EQ(picture.segments[0].y1, -300);
    EXPECT_EQ(picture.segments[1].x0, 400);
    EXPECT_EQ(picture.segments[0].x0, 400);  // 399.9958 at the box's lower edge, the nearest unit
    EXPECT_EQ(picture.segments[1].x1, 400);
    // Cut at the lower edge of the box of a 2-unit pen: 16 + 4 * 2 + (800 + 600) / 16 below the sheet.
    EXPECT_EQ(picture.segments[0].y0, -712);
    // The margin is 16 + 8 + 87.5 = 111.5 units. Above the sheet 111.5 becomes 112, below it -600
    // - 111.5 = -711.5 becomes -712, so halves round away from zero.
    EXPECT_EQ(picture.segments[1].y1, 112);
    EXPECT_FALSE(drawing.m_bBroken);
}

TEST(SheetDrawing, CurveWhollyOutsideDrawsNothing) {
    CKurvexDoc doc;
    doc.m_bAxes = false;
    // Next to 1e300 the x is lost in rounding, so all samples have the same height, the chords are
    // only 0.5 long and none is a break.
    CGraph graph = ExplicitGraph("x+1e300", -1, 1, 0.5);
    Add(doc, graph);
    CRecordingDeviceContext dc(100, 100);
    CSheetDrawing drawing;
    drawing.OnDraw(dc, doc, 800, 600);
    const Picture picture = PictureOf(dc);
    EXPECT_TRUE(picture.segments.empty());
    EXPECT_TRUE(picture.moves.empty());
    EXPECT_FALSE(drawing.m_bBroken);
    // The sums are taken from the values, not from what is visible: four steps of 0.5 at 1e300
    // give 2e300.
    EXPECT_DOUBLE_EQ(drawing.m_dIntegral, 2e300);
}

TEST(SheetDrawing, DamagedZoomDrawsNoGarbage) {
    // Zero, negative, infinite and not-a-number zooms, and two finite extremes: dividing by 1e-320
    // overflows to infinity, and multiplying by 1e300 takes any ordinary coordinate far beyond the
    // box.
    for (const double zoom : {0.0, -100.0, HUGE_VAL, -HUGE_VAL, std::nan(""), 1e-320, 1e300}) {
        SCOPED_TRACE(zoom);
        CKurvexDoc doc;
        doc.m_dZoom = zoom;
        doc.m_bScale = true;
        Add(doc, ExplicitGraph("x", -3, 3, 0.1));
        CRecordingDeviceContext dc(100, 100);
        CSheetDrawing drawing;
        drawing.OnDraw(dc, doc, 800, 600);
        for (const auto& e : dc.Events()) {
            EXPECT_LE(std::abs(static_cast<double>(e.point.x)), CLogicalBox::LIMIT);
            EXPECT_LE(std::abs(static_cast<double>(e.point.y)), CLogicalBox::LIMIT);
        }
        // Even with such a zoom the drawing has to run to its end and put the previous pen back.
        EXPECT_EQ(dc.Events().back().call, Call::SelectPen);
    }
}

}  // namespace
