#pragma once

#include <QPoint>

class CKurvexView;
class CMainFrame;

// Real input for the sheet widget of a started window, as the window system would deliver it.

// Resizes the window so that the sheet is width by height pixels, and lays it out.
void SetSheetSize(CMainFrame& frame, int width, int height);

// A wheel turn over the sheet at pt (logical pixels): angleDelta in eighths of a degree (120 a
// notch), pixelDelta as a trackpad reports it (zero for a wheel).
void WheelAt(CKurvexView& view, QPoint pt, int angleDelta, int pixelDelta = 0);

// The pointer moves to pt over the sheet without a button, and leaves it.
void HoverAt(CKurvexView& view, QPoint pt);
void LeaveSheet(CKurvexView& view);
