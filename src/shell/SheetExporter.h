#pragma once

#include <cstdint>
#include <functional>

#include <QByteArray>
#include <QStringList>
#include <QString>

class CDeviceContext;
class QImage;

// Writes one drawing of the sheet to a picture file, as it would appear on a client area of the
// given size in device pixels at the given resolution (at most MAX_CLIENT_SIDE and MAX_CLIENT_DPI,
// platform/ClientAreaLimits.h). The format follows the file's extension: every format Qt's image
// writer has here (PNG, JPEG, BMP, WebP where its plug-in is installed...), SVG and PDF. The file is
// written as documents are saved (WriteFileAtomically): it appears complete or not at all, an
// existing file is kept when writing fails, and a target that is not a regular file (a device, a
// pipe, a folder) is refused.
class CSheetExporter {
public:
    struct CFormat {
        enum EKind { RASTER, SVG, PDF };
        EKind m_nKind = RASTER;
        QByteArray m_strWriter = "png";  // RASTER: the image writer's format
    };

    // Paints the sheet on dc for a client area of clientWidth by clientHeight device pixels.
    using DrawFunction =
        std::function<void(CDeviceContext& dc, std::int32_t clientWidth, std::int32_t clientHeight)>;

    CSheetExporter(std::int32_t width, std::int32_t height, std::int32_t dotsPerInch)
        : m_nWidth(width), m_nHeight(height), m_nDotsPerInch(dotsPerInch) {}

    // Antialiased curves and axes, as the window draws them while smoothing is on; off by default.
    void SetSmooth(bool bSmooth) { m_bSmooth = bSmooth; }

    // The format a file name asks for by its extension (any case); false for an extension no writer
    // here has, or none.
    static bool FormatOfPath(const QString& path, CFormat& format);
    // The extensions that FormatOfPath knows, lower case, in order ("png" first).
    static QStringList Extensions();
    // "png, jpg, ..., svg, pdf" for messages, and "*.png *.jpg ..." for a file chooser's filter.
    static QString ExtensionList();
    static QString FilterPatterns();

    // The raster picture of the sheet, white where nothing is drawn; false when it could not be made.
    bool Paint(const DrawFunction& draw, QImage& image) const;
    // The picture's file bytes in format; false with a message (Russian) when it could not be made.
    bool Encode(const CFormat& format, const DrawFunction& draw, QByteArray& bytes, QString& message) const;
    // Draws and writes; false with a message (Russian) when the file could not be written.
    bool Export(const QString& path, const CFormat& format, const DrawFunction& draw, QString& message) const;

private:
    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
    std::int32_t m_nDotsPerInch;
    bool m_bSmooth = false;
};
