#pragma once

#include <string>

class CSheetCanvas;
class CSheetMapping;

// The ruler along the axes: a tick at every whole graph unit from a little beyond one edge of the
// sheet to a little beyond the other, long and labelled at every multiple of the label spacing.
// Whole units that land on the logical position of the one before add nothing to the picture, so
// each position is drawn once however small the zoom: the work follows the sheet's size, not the
// number of units across it.
class CSheetRuler {
public:
    static void Draw(CSheetCanvas& canvas, const CSheetMapping& mapping);

    // Whole graph units between labels: as many as fit in about 0.4 inch, at least 1.
    static double LabelSpacing(double zoom, double markUnit);

    // "%d" of a whole number; beyond 64 bits its exact decimal digits.
    static std::string LabelText(double unit);

private:
    static void DrawAlongX(CSheetCanvas& canvas, const CSheetMapping& mapping, double spacing);
    static void DrawAlongY(CSheetCanvas& canvas, const CSheetMapping& mapping, double spacing);
};
