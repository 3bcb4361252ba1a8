#pragma once

#include "platform/RgbColor.h"

class QWidget;

// The light grey face of the dialogs that colour their own controls.
inline constexpr RgbColor FACE_GREY = MakeRgb(192, 192, 192);

// Gives a widget black text on the background colour: as the window face for a window, a label or a
// button, as the field for a box, and for a combo box also its drop-down list.
void SetControlBackground(QWidget* pWidget, RgbColor crBack);
