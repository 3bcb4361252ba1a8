/*
 * Draws answer marks into a device context that records its calls, then reads the events back to
 * check the geometry, the pens and the final state. Every mark has its own colour, which is how
 * the events of one circle are told from another's.
 */
#include "view/AnswerMarks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/RecordingDeviceContext.h"
#include "view/SheetPixels.h"

namespace {

using Call = CRecordingDeviceContext::Call;

// An inch sheet of 400 by 300 pixels at 100 pixels per inch: one logical unit a pixel.
const CSheetPixels PIXELS(true, 100.0, 100.0);
// Built from PIXELS, so it must stay below it: globals of one source file are initialised in order
// of definition.
const CSheetMapping MAPPING = PIXELS.Mapping(400, 300, 100.0, CPoint{0, 0});

TEST(AnswerMarks, CircleInTheGraphsColourRoundEachPointOnTheSheet) {
    CAnswerMarks marks;
    marks.Add(1.0, 0.5, 0x0000FF);
    marks.Add(-1.5, -1.0, 0x00FF00);
    marks.Add(3.0, 0.0, 0xFF0000);  // beyond the sheet's right edge: not drawn
    CRecordingDeviceContext dc;
    dc.SetMapMode(MapMode::Inches);
    marks.Draw(dc, MAPPING);
    const CPen previous{1, 0};
    int nCircles = 0;
    for (const auto& mark : {marks.Marks()[0], marks.Marks()[1]}) {
        SCOPED_TRACE(mark.m_dX);
        const double cx = MAPPING.MapX(mark.m_dX);
        const double cy = MAPPING.MapY(mark.m_dY);
        int nPoints = 0;
        for (const auto& event : dc.Events()) {
            // The MoveTo that starts a circle is not counted, so a closed polygon gives exactly
            // SIDES events.
            if (event.call != Call::LineTo || event.pen.color != mark.m_crColor) {
                continue;
            }
            ++nPoints;
            EXPECT_EQ(event.pen.width, CAnswerMarks::PEN_WIDTH);
            // Rounding both coordinates to the nearest unit shifts a point by at most 0.71, within
            // the 0.8 allowed.
            EXPECT_NEAR(std::hypot(event.point.x - cx, event.point.y - cy), CAnswerMarks::RADIUS, 0.8);
        }
        EXPECT_EQ(nPoints, CAnswerMarks::SIDES);
        nCircles += nPoints > 0 ? 1 : 0;
    }
    EXPECT_EQ(nCircles, 2);
    // SelectPen events carry a pen as well, so even choosing the third mark's pen would fail.
    for (const auto& event : dc.Events()) {
        EXPECT_NE(event.pen.color, RgbColor{0xFF0000}) << "a mark off the sheet was drawn";
    }
    ASSERT_FALSE(dc.Events().empty());
    EXPECT_EQ(dc.Events().back().call, Call::SelectPen);
    EXPECT_EQ(dc.Events().back().pen, previous);
}

TEST(AnswerMarks, NoMarksDrawNothing) {
    CRecordingDeviceContext dc;
    CAnswerMarks().Draw(dc, MAPPING);
    EXPECT_TRUE(dc.Events().empty());
}

}  // namespace
