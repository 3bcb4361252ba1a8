#pragma once

#include <cstdint>

#include "document/GraphArray.h"
#include "document/SheetOptions.h"
#include "platform/RgbColor.h"

// What a ".kvx" file stores, as one value: the sheet's settings and the graphs, each field with the
// value New gives it. The document is this value plus its path, title, modified flag and views;
// copying, comparing, New and the undo history's restore work on the value as a whole.
struct CDocumentState {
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

    // The settings "Параметры" edits, as one value.
    CSheetOptions Options() const { return {m_bAxes, m_bScale, m_bRuler, m_bInches, m_crBack}; }
    void SetOptions(const CSheetOptions& options) {
        m_bAxes = options.m_bAxes;
        m_bScale = options.m_bScale;
        m_bRuler = options.m_bRuler;
        m_bInches = options.m_bInches;
        m_crBack = options.m_crBack;
    }

    friend bool operator==(const CDocumentState&, const CDocumentState&) = default;
};
