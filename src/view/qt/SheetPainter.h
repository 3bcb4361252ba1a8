#pragma once

#include <cstdint>

class CKurvexDoc;
class CSheetDrawing;
class CBandedPainter;
class QImage;
class QPaintDevice;
class QPainter;

// One synchronous drawing of the sheet onto a Qt paint device, the way the view widget paints: a
// CQtDeviceContext at the given resolution, CSheetDrawing::OnDraw on the whole client area, the
// gathered lines drawn at the end. The drawing keeps its traced samples, so the widget's redraw after
// a drag or a zoom only maps and draws; the messages of the drawing are left for TakeMessages.
// bSmooth: antialiased lines, the window's smoothing.
class CSheetPainter {
public:
    // Paints onto device (an image, a widget's back buffer, a printer page), width by height device
    // pixels at pixelsPerInchX by pixelsPerInchY. False when the device cannot be painted on.
    static bool Paint(QPaintDevice& device, std::int32_t width, std::int32_t height, double pixelsPerInchX,
                      double pixelsPerInchY, CSheetDrawing& drawing, const CKurvexDoc& doc,
                      bool bSmooth = false);

    // The same onto an image, painted in bands of rows by bands (see CBandedPainter): the same pixels
    // as one painter gives, in a fraction of the time.
    static bool Paint(QImage& image, CBandedPainter& bands, std::int32_t width, std::int32_t height,
                      double pixelsPerInchX, double pixelsPerInchY, CSheetDrawing& drawing,
                      const CKurvexDoc& doc, bool bSmooth = false);

    // The same through a painter that is already active (a widget's paint event); its transformation
    // must map device pixels as it found them. The painter is left active, with its state restored.
    static bool Paint(QPainter& painter, std::int32_t width, std::int32_t height, double pixelsPerInchX,
                      double pixelsPerInchY, CSheetDrawing& drawing, const CKurvexDoc& doc,
                      bool bSmooth = false);
};
