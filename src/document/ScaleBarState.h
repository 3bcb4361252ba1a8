#pragma once

#include <cstdint>
#include <string>

// What the scale bar shows for a zoom: the factor (zoom = slider position × factor), the slider
// position 1 to 100 and the label, the factor with three decimals.
struct CScaleBarState {
    double m_dFactor = 2.0;
    std::int32_t m_nPosition = 50;
    std::string m_strLabel = "2.000";

    friend bool operator==(const CScaleBarState&, const CScaleBarState&) = default;
};

// A zoom the sheet can be drawn at and the scale bar can show: a finite, positive, normal double.
// The drawing and the scale bar divide by the zoom and take its logarithm; a subnormal zoom would
// give a factor that underflows to zero.
bool IsUsableZoom(double zoom);

// What is wrong with a zoom that IsUsableZoom refuses, as a message about "масштаб <value>": it is
// not a finite number, not positive, or too small (below the smallest normal double). Empty for a
// usable zoom.
std::string DescribeUnusableZoom(double zoom);

// The state of a new document: factor 2, position 50, label "2.000" (zoom 100).
CScaleBarState NewScaleBarState();

// The state that puts the slider into the middle part of its range for zoom z (IsUsableZoom):
// the factor is a power of two, 2^(trunc(log2(z / 100)) + 1) for z >= 1 and
// 1 / 2^(trunc(log2(100 / z)) - 1) below, and the position trunc(z / factor). For z >= 100 the
// position is 50 to 99, below 100 it is 25 to 50.
CScaleBarState ScaleBarStateForZoom(double zoom);

// A slider position and the factor it is processed with.
struct CScaleBarStep {
    std::int32_t m_nPosition = 50;
    double m_dFactor = 2.0;
    bool m_bFactorChanged = false;

    friend bool operator==(const CScaleBarStep&, const CScaleBarStep&) = default;
};

// The scale bar's end rules for a position p (1 to 100) reached with factor f. At 1 the factor is
// quartered and the thumb goes to 4; at 100 it is doubled and the thumb goes to 50; between, nothing
// changes. The zoom stays a finite, positive, normal number: where the next factor would let some
// position of the slider leave that range the factor is left alone, and a position whose zoom would
// leave it (possible only for a factor read from a file) is moved back until it fits.
CScaleBarStep ScaleBarStep(std::int32_t nPosition, double dFactor);
