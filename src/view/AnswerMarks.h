#pragma once

#include <vector>

#include "platform/RgbColor.h"

class CDeviceContext;
class CSheetMapping;

// The answers of the last analysis marked on the sheet: a small circle in the graph's colour at each
// point (graph units). The window draws them over the sheet until the document changes; they are
// no part of the document, so neither the file nor an export has them.
class CAnswerMarks {
public:
    // The circle's radius and pen width in hundredths of an inch (the mapping's mark unit).
    static constexpr double RADIUS = 5.0;
    static constexpr int PEN_WIDTH = 2;
    // Sides of the polygon a circle is drawn as.
    static constexpr int SIDES = 16;

    struct CMark {
        double m_dX = 0.0;
        double m_dY = 0.0;
        RgbColor m_crColor = 0;
    };

    void Add(double dX, double dY, RgbColor crColor) { m_aMarks.push_back({dX, dY, crColor}); }
    void Clear() { m_aMarks.clear(); }
    bool IsEmpty() const { return m_aMarks.empty(); }
    const std::vector<CMark>& Marks() const { return m_aMarks; }

    // Draws every mark whose centre lies on the sheet (the previous pen is selected back).
    void Draw(CDeviceContext& dc, const CSheetMapping& mapping) const;

private:
    std::vector<CMark> m_aMarks;
};
