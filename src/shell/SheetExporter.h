#pragma once

#include <cstdint>
#include <functional>

#include <QString>

class CDeviceContext;

// Writes one drawing of the sheet to a PNG, SVG or PDF file, as it would appear on a client area of
// the given size in device pixels at the given resolution (at most MAX_CLIENT_SIDE and MAX_CLIENT_DPI,
// platform/ClientAreaLimits.h). The file is written as documents are saved (WriteFileAtomically):
// it appears complete or not at all, an existing file is kept when writing fails, and a target that
// is not a regular file (a device, a pipe, a folder) is refused.
class CSheetExporter {
public:
    enum class Format { PNG, SVG, PDF };

    // Paints the sheet on dc for a client area of clientWidth by clientHeight device pixels.
    using DrawFunction =
        std::function<void(CDeviceContext& dc, std::int32_t clientWidth, std::int32_t clientHeight)>;

    CSheetExporter(std::int32_t width, std::int32_t height, std::int32_t dotsPerInch)
        : m_nWidth(width), m_nHeight(height), m_nDotsPerInch(dotsPerInch) {}

    // Antialiased curves and axes, as the window draws them while smoothing is on; off by default.
    void SetSmooth(bool bSmooth) { m_bSmooth = bSmooth; }

    // The format a file name asks for by its extension (.png, .svg, .pdf, any case).
    static bool FormatOfPath(const QString& path, Format& format);

    // Draws and writes; false with a message (Russian) when the file could not be written.
    bool Export(const QString& path, Format format, const DrawFunction& draw, QString& message) const;

private:
    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
    std::int32_t m_nDotsPerInch;
    bool m_bSmooth = false;
};
