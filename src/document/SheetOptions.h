#pragma once

#include "platform/RgbColor.h"

// The sheet's settings that "Параметры" edits: axes, scale text and ruler, the unit and the
// background colour. The options pages edit one value of it; the document takes it back on OK.
struct CSheetOptions {
    bool m_bAxes = true;     // "Оси"
    bool m_bScale = false;   // "Масштаб"
    bool m_bRuler = true;    // "Линейка"
    bool m_bInches = true;   // the sheet unit: inch (true) or centimetre
    RgbColor m_crBack = MakeRgb(255, 255, 255);

    friend bool operator==(const CSheetOptions&, const CSheetOptions&) = default;
};
