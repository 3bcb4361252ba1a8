/*
 * Turns a recorded drawing into plain segments and texts that tests can compare, and computes by
 * direct loops the ruler a drawing should contain. PictureOf replays the recorded calls while
 * tracking the pen position; ReferenceRuler builds ticks and labels from the sheet geometry in the
 * same Segment and Text types. Both comparisons can therefore be made in drawing order, or after
 * sorting with the types' own ordering.
 */
#pragma once

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/NumberText.h"
#include "platform/RecordingDeviceContext.h"

// What a recorded drawing shows: its segments (with the pen) and texts, in drawing order.
struct Segment {
    std::int32_t x0, y0, x1, y1;
    CPen pen;
    friend bool operator==(const Segment&, const Segment&) = default;
    // The order ignores the pen while equality includes it, so segments that differ only in pen
    // are equivalent to a sort yet still compare unequal.
    friend bool operator<(const Segment& a, const Segment& b) {
        return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
    }
};

struct Text {
    std::int32_t x, y;
    std::string text;
    friend bool operator==(const Text&, const Text&) = default;
    friend bool operator<(const Text& a, const Text& b) {
        return std::tie(a.x, a.y, a.text) < std::tie(b.x, b.y, b.text);
    }
};

struct Picture {
    std::vector<Segment> segments;
    std::vector<Text> texts;
    std::vector<CPoint> moves;  // every pen move, drawn from or not
};

inline Picture PictureOf(const CRecordingDeviceContext& dc) {
    Picture picture;
    CPoint at{};
    for (const auto& e : dc.Events()) {
        switch (e.call) {
            case CRecordingDeviceContext::Call::MoveTo:
                at = e.point;
                picture.moves.push_back(e.point);
                break;
            case CRecordingDeviceContext::Call::LineTo:
                picture.segments.push_back({at.x, at.y, e.point.x, e.point.y, e.pen});
                // The end becomes the next start, so successive LineTo calls form a chain without
                // a MoveTo between them.
                at = e.point;
                break;
            case CRecordingDeviceContext::Call::TextOut:
                picture.texts.push_back({e.point.x, e.point.y, e.text});
                break;
            default:
                break;
        }
    }
    return picture;
}

// The ruler exactly as the plain loops over every whole unit draw it (for zooms where that is quick).
struct RulerGeometry {
    long long width, height;  // W and H of the sheet
    long long ox, oy;         // converted offset
    double zoom, u;
};

// Appends to both vectors without clearing them. The zoom must not be zero, since it divides
// below.
inline void ReferenceRuler(const RulerGeometry& g, std::vector<Segment>& ticks, std::vector<Text>& labels) {
    const CPen pen{1, 0};
    const long long halfW = g.width / 2;
    const long long halfH = g.height / 2;
    const long long cx = halfW + g.ox;
    const long long cy = halfH + g.oy;
    long long spacing = static_cast<long long>(std::trunc(40.0 * g.u / g.zoom));
    // Avoids a remainder by zero at large zooms: with u 1 and zoom 100, 40 / 100 truncates to 0,
    // and every unit gets a long tick.
    if (spacing == 0) {
        spacing = 1;
    }
    const auto t = [](double v) { return static_cast<std::int32_t>(std::trunc(v)); };
    // The extra units carry the ticks past both edges: width 800, ox 0 and zoom 100 give -6 to 5,
    // or x from -200 to 900.
    const long long x0 = -static_cast<long long>(std::trunc(static_cast<double>(cx) / g.zoom)) - 2;
    const long long x1 = x0 + static_cast<long long>(std::trunc(static_cast<double>(g.width) / g.zoom)) + 3;
    for (long long i = x0; i <= x1; ++i) {
        const int j = i % spacing == 0 ? 3 : 1;
        const std::int32_t x =
            t(static_cast<double>(halfW) + static_cast<double>(i) * g.zoom + static_cast<double>(g.ox));
        ticks.push_back({x, t(static_cast<double>(halfH) - j * g.u + static_cast<double>(g.oy)), x,
                         t(static_cast<double>(halfH) + j * g.u + static_cast<double>(g.oy)), pen});
        if (j == 3) {
            labels.push_back(
                {x, t(static_cast<double>(halfH) - 5 * g.u + static_cast<double>(g.oy)), FormatInt(i)});
        }
    }
    // Height is negative in use: -600 with oy 0 and zoom 100 gives y0 = 4 and y1 = -4, so the
    // count runs down from y 100 to y -700.
    const long long y0 =
        static_cast<long long>(std::trunc(static_cast<double>((-g.height) / 2 - g.oy) / g.zoom)) + 1;
    const long long y1 = y0 - static_cast<long long>(std::trunc(static_cast<double>(-g.height) / g.zoom)) - 2;
    for (long long i = y0; i >= y1; --i) {
        const int j = i % spacing == 0 ? 3 : 1;
        const std::int32_t y = t(static_cast<double>(cy) + static_cast<double>(i) * g.zoom);
        ticks.push_back({t(static_cast<double>(halfW) - j * g.u + static_cast<double>(g.ox)), y,
                         t(static_cast<double>(halfW) + j * g.u + static_cast<double>(g.ox)), y, pen});
        // Zero is left out here because the horizontal loop labels it.
        if (j == 3 && i != 0) {
            labels.push_back(
                {t(static_cast<double>(cx) + 5 * g.u),
                 t(static_cast<double>(halfH) + static_cast<double>(i) * g.zoom + static_cast<double>(g.oy)),
                 FormatInt(i)});
        }
    }
}
