/*
 * Checks the ticks and labels of the sheet's ruler, mostly by drawing a whole document on a
 * recording device context and reading the picture back. At moderate zooms the result is compared
 * with a reference loop over the units; at tiny zooms, where such a loop would run far too long,
 * only counts and the first labels are checked. The ruler tests that draw skip the first six
 * segments and two texts of the picture, so a change in what is drawn ahead of the ruler shifts
 * what they compare. Label spacing and label text are also tested directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CaseName.h"
#include "PictureOf.h"
#include "document/KurvexDoc.h"
#include "platform/RecordingDeviceContext.h"
#include "view/SheetDrawing.h"
#include "view/SheetRuler.h"

namespace {

struct RulerCase {
    std::string name;
    bool inches;
    double zoom;
    std::int32_t offsetX;
    std::int32_t offsetY;
};

void PrintTo(const RulerCase& c, std::ostream* os) {
    *os << c.name;
}

// What a set of ticks shows: ticks on the same line at the same position cover each other, so only
// the longest one at each position is seen.
std::set<Segment> Visible(const std::vector<Segment>& ticks) {
    // Keyed by direction and position only: vertical ticks at one x are taken to lie on the same
    // axis line, so their other coordinate is used for the length alone.
    std::map<std::tuple<bool, std::int32_t>, Segment> longest;
    for (const Segment& s : ticks) {
        const bool vertical = s.x0 == s.x1;
        const auto key = std::make_tuple(vertical, vertical ? s.x0 : s.y0);
        const auto length = [&](const Segment& t) {
            return vertical ? std::abs(t.y1 - t.y0) : std::abs(t.x1 - t.x0);
        };
        const auto found = longest.find(key);
        // Strictly longer, so of two equally long ticks the first one stays.
        if (found == longest.end() || length(s) > length(found->second)) {
            longest[key] = s;
        }
    }
    std::set<Segment> visible;
    for (const auto& [key, s] : longest) {
        visible.insert(s);
    }
    return visible;
}

class SheetRulerTest : public ::testing::TestWithParam<RulerCase> {};

// At zooms where whole units share logical positions, the ruler shows what the loop over every unit
// shows, with each position drawn once.
TEST_P(SheetRulerTest, SamePictureAsEveryUnit) {
    const RulerCase& c = GetParam();
    CKurvexDoc doc;
    doc.m_bInches = c.inches;
    doc.m_dZoom = c.zoom;
    doc.m_nOffsetX = c.offsetX;
    doc.m_nOffsetY = c.offsetY;
    CRecordingDeviceContext dc(100, 100);
    CSheetDrawing drawing;
    drawing.OnDraw(dc, doc, 800, 600);
    const Picture picture = PictureOf(dc);
    const std::vector<Segment> ticks(picture.segments.begin() + 6, picture.segments.end());
    const std::vector<Text> labels(picture.texts.begin() + 2, picture.texts.end());

    // Prepared with the same document and size as the drawing above, so the reference loop gets
    // the same sheet, offset and mark unit as the ruler had.
    const CSheetMapping mapping = CSheetDrawing::PrepareSheet(dc, doc, 800, 600);
    std::vector<Segment> referenceTicks;
    std::vector<Text> referenceLabels;
    ReferenceRuler({mapping.Width(), mapping.Height(), mapping.Offset().x, mapping.Offset().y, c.zoom,
                    mapping.MarkUnit()},
                   referenceTicks, referenceLabels);
    EXPECT_EQ(Visible(ticks), Visible(referenceTicks));
    // A set drops equal segments, so a smaller size means the same segment was recorded more than
    // once.
    EXPECT_EQ(std::set<Segment>(ticks.begin(), ticks.end()).size(), ticks.size()) << "a position drawn twice";
    // Multisets ignore the drawing order but still count repeats, so a label drawn twice at one
    // place fails.
    EXPECT_EQ(std::multiset<Text>(labels.begin(), labels.end()),
              std::multiset<Text>(referenceLabels.begin(), referenceLabels.end()));
    // Visible() hides short ticks under long ones; this bound also fails a ruler that draws such
    // covered ticks.
    EXPECT_LE(ticks.size(), std::max<std::size_t>(Visible(referenceTicks).size(), 1));
}

INSTANTIATE_TEST_SUITE_P(Zooms, SheetRulerTest,
                         ::testing::Values(RulerCase{"Zoom1", true, 1.0, 0, 0},
                                           RulerCase{"Zoom0_5", true, 0.5, 0, 0},
                                           RulerCase{"Zoom0_3Dragged", true, 0.3, 37, -11},
                                           RulerCase{"Zoom0_01", true, 0.01, 0, 0},
                                           RulerCase{"Zoom0_003Centimetres", false, 0.003, -5, 8},
                                           RulerCase{"Zoom0_7Centimetres", false, 0.7, 0, 0},
                                           RulerCase{"Zoom2Dragged", true, 2.0, 3, 4}),
                         CCaseName{});

struct TinyZoomCase {
    std::string name;
    double zoom;
    // In drawing order, which has to run from the left edge. At zoom 1e-6 that edge is 400 logical
    // units from the origin, or 400 / 1e-6 = 400000000 units, and labels follow every 40 logical
    // units.
    std::vector<std::string> firstXLabels;  // the first three labels along x
};

void PrintTo(const TinyZoomCase& c, std::ostream* os) {
    *os << c.name;
}

class TinyZoomTest : public ::testing::TestWithParam<TinyZoomCase> {};

// Hundreds of millions of units and more across the sheet: the picture stays bounded by the sheet.
TEST_P(TinyZoomTest, DrawsEachPositionOnce) {
    const TinyZoomCase& c = GetParam();
    CKurvexDoc doc;
    doc.m_dZoom = c.zoom;
    CRecordingDeviceContext dc(100, 100);
    CSheetDrawing drawing;
    drawing.OnDraw(dc, doc, 800, 600);
    const Picture picture = PictureOf(dc);
    const std::vector<Segment> ticks(picture.segments.begin() + 6, picture.segments.end());
    // One tick per logical position along a width of 800 and a height of 600, give or take ten for
    // the edges and the origin.
    EXPECT_LE(ticks.size(), 800u + 600u + 10u);
    EXPECT_GE(ticks.size(), 800u + 600u - 10u);  // every position of the sheet is covered
    std::vector<std::string> xLabels;
    for (std::size_t i = 2; i < picture.texts.size(); ++i) {
        // Labels along x share this height, five units below the axis at -300.
        if (picture.texts[i].y == -305) {
            xLabels.push_back(picture.texts[i].text);
        }
    }
    ASSERT_GE(xLabels.size(), 3u);
    // Labels 40 logical units apart on a sheet of 800 make 800 / 40 + 1 = 21.
    EXPECT_LE(xLabels.size(), 25u);
    EXPECT_EQ(std::vector<std::string>(xLabels.begin(), xLabels.begin() + 3), c.firstXLabels);
    // The label 0 stands at the origin.
    EXPECT_TRUE(std::count(picture.texts.begin(), picture.texts.end(), Text{400, -305, "0"}) == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, TinyZoomTest,
    ::testing::Values(
        TinyZoomCase{"OneMillionth", 1e-6, {"-400000000", "-360000000", "-320000000"}},
        TinyZoomCase{"BelowTwoHundredMillionths", 1e-9, {"-400000000000", "-360000000000", "-320000000000"}},
        TinyZoomCase{"BeyondSixtyFourBits",
                     1e-20,
                     {"-40000000000000000000000", "-36000000000000000000000", "-32000000000000000000000"}}),
    CCaseName{});

// Labels stand about 40 mark units apart, but at least one graph unit. At 10 logical units per
// graph unit that is 40 / 10 = 4; with a mark unit of 2.51 it is 40 * 2.51 / 10 = 10.04, which
// comes out as 10.
TEST(SheetRuler, LabelSpacing) {
    EXPECT_EQ(CSheetRuler::LabelSpacing(100.0, 1.0), 1.0);
    EXPECT_EQ(CSheetRuler::LabelSpacing(10.0, 1.0), 4.0);
    EXPECT_EQ(CSheetRuler::LabelSpacing(100.0, 2.51), 1.0);
    EXPECT_EQ(CSheetRuler::LabelSpacing(10.0, 2.51), 10.0);
    EXPECT_EQ(CSheetRuler::LabelSpacing(1e-9, 1.0), 40000000000.0);  // beyond 32 bits
    EXPECT_EQ(CSheetRuler::LabelSpacing(1000.0, 1.0), 1.0);
}

TEST(SheetRuler, LabelText) {
    EXPECT_EQ(CSheetRuler::LabelText(-6.0), "-6");
    EXPECT_EQ(CSheetRuler::LabelText(0.0), "0");
    // Negative zero compares equal to zero but would print with a minus sign if formatted
    // directly.
    EXPECT_EQ(CSheetRuler::LabelText(-0.0), "0");
    EXPECT_EQ(CSheetRuler::LabelText(40000000000.0), "40000000000");
    EXPECT_EQ(CSheetRuler::LabelText(1e20), "100000000000000000000");
}

TEST(SheetRuler, HugeZoomMarksOnlyTheOrigin) {
    CKurvexDoc doc;
    doc.m_dZoom = 1e300;
    CRecordingDeviceContext dc(100, 100);
    CSheetDrawing drawing;
    drawing.OnDraw(dc, doc, 800, 600);
    const Picture picture = PictureOf(dc);
    const std::vector<Segment> ticks(picture.segments.begin() + 6, picture.segments.end());
    const CPen black{1, 0};
    // The next unit lies 1e300 logical units away, so just the two origin ticks remain, three
    // units to either side of (400, -300). This comparison also fixes their order.
    EXPECT_EQ(ticks, (std::vector<Segment>{{400, -303, 400, -297, black}, {397, -300, 403, -300, black}}));
    EXPECT_EQ(std::vector<Text>(picture.texts.begin() + 2, picture.texts.end()),
              (std::vector<Text>{{400, -305, "0"}}));
}

}  // namespace
