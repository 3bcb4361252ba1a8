#pragma once

#include <cstdint>

#include "document/GraphArray.h"
#include "platform/RgbColor.h"

// The one document: the graphs and the settings of the sheet they are drawn on. The view, the
// dialogs' callers and the scale bar read and write the fields directly.
class CKurvexDoc {
public:
    double m_dZoom = 100.0;       // logical units of the sheet per graph unit
    std::int32_t m_nCurrent = 0;  // index of the current graph; >= GetSize() means none
    std::int32_t m_nOffsetX = 0;  // drag offset of the origin from the view's centre, screen pixels, right
    std::int32_t m_nOffsetY = 0;  // ... and down
    bool m_bAxes = true;          // "Оси"
    bool m_bScale = false;        // "Масштаб"
    bool m_bRuler = true;         // "Линейка"
    bool m_bInches = true;        // the sheet unit: inch (true) or centimetre
    RgbColor m_crBack = MakeRgb(255, 255, 255);
    bool m_bShowAll = true;  // all graphs, or only the current one
    CGraphArray m_graphs;
};
