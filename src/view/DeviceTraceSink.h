#pragma once

#include <cstdint>

#include "view/LogicalBox.h"
#include "view/TraceSink.h"

class CDeviceContext;
class CInkBudget;

// Sends a trace to a device context: moves and segments inside the box around the sheet go through
// one to one; segments that reach beyond it are cut to it first, and what lies wholly outside is
// left out. Also draws the sheet's own lines. With an ink budget, what reaches the device is
// weighed, and what does not fit is left out (CInkBudget).
class CDeviceTraceSink : public CTraceSink {
public:
    CDeviceTraceSink(CDeviceContext& dc, const CLogicalBox& box, CInkBudget* ink = nullptr);

    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    // Maps in one loop (or from the points' cells); runs of points inside the box go to the device in
    // PolylineTo calls.
    void LinesTo(const CGraphPoints& points, const CSheetMapping& mapping) override;

private:
    template <bool PAIRS>
    void MapLines(const CGraphPoints& points, const CSheetMapping& mapping);
    // The same from the points' cells: one whole-number sum per cell.
    template <bool PAIRS>
    void MapCells(const CGraphPoints& points, const CSheetMapping& mapping);
    // The points of cell, up to the point end, mapped one by one.
    template <bool PAIRS>
    void MapExactly(const CGraphPoints& points, const CSampleCell& cell, std::size_t end,
                    const CSheetMapping& mapping);
    // A segment to (x, y) that may reach beyond the box; bAtPen follows m_bDeviceAtPen.
    void StepTo(double x, double y, bool& bAtPen);
    // Whether the ink budget has ended the painting: from then on no call reaches the device, so the
    // rest of the points need not be mapped.
    bool InkRanOut() const;
    // The device's calls, through the ink budget when there is one.
    void DeviceMoveTo(std::int32_t x, std::int32_t y);
    void DeviceLineTo(std::int32_t x, std::int32_t y);
    void DevicePolylineTo(const CPoint* points, std::size_t count);

    CDeviceContext& m_dc;
    const CLogicalBox& m_box;
    CInkBudget* m_pInk;
    double m_dX = 0.0;
    double m_dY = 0.0;
    bool m_bDeviceAtPen = false;  // the device's current position is the pen's
    // The whole logical units inside the box.
    std::int32_t m_nLeft;
    std::int32_t m_nRight;
    std::int32_t m_nBottom;
    std::int32_t m_nTop;
};
