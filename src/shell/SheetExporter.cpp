/*
 * Turns a caller's drawing function into the bytes of a raster, SVG or PDF picture and puts them
 * in a file. FormatOfPath picks the kind from the name, and Export passes that kind to Encode,
 * which fills a memory buffer before anything is written to disk. The drawing passes through
 * DrawOn for all three kinds, so the same function, size and resolution serve each; raster goes
 * through Paint first, because its pixels must exist before they can be encoded. Extensions is the
 * one list that both the format check and the user-visible texts rely on.
 */
#include "shell/SheetExporter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "platform/FileIo.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/QtDeviceContext.h"

namespace {

// The sentence supplies its own full stop, so the reasons built in this file are passed without
// one.
QString WriteFailure(const QString& reason) {
    return QStringLiteral("Рисунок не записан: %1.").arg(reason);
}

// Draws on a painter of its own and reports whether painting worked at all.
bool DrawOn(QPaintDevice& device, std::int32_t width, std::int32_t height, double dpi, bool bSmooth,
            const CSheetExporter::DrawFunction& draw) {
    CQtDeviceContext::COptions options;
    options.m_bAntialiasing = bSmooth;
    CQtDeviceContext dc(device, dpi, dpi, options);
    // On a device that cannot be painted on, draw is never called.
    if (!dc.IsActive()) {
        return false;
    }
    draw(dc, width, height);
    return dc.End();
}

}  // namespace

// The plug-in names are lowered and deduplicated. Svg and pdf are skipped in the loop even if an
// image plug-in offers them, so each appears once, at the end.
QStringList CSheetExporter::Extensions() {
    QStringList extensions{QStringLiteral("png")};
    for (const QByteArray& writer : QImageWriter::supportedImageFormats()) {
        const QString extension = QString::fromLatin1(writer).toLower();
        if (!extensions.contains(extension) && extension != QStringLiteral("svg") &&
            extension != QStringLiteral("pdf")) {
            extensions.append(extension);
        }
    }
    extensions.append(QStringLiteral("svg"));
    extensions.append(QStringLiteral("pdf"));
    return extensions;
}

QString CSheetExporter::ExtensionList() {
    return Extensions().join(QStringLiteral(", "));
}

QString CSheetExporter::FilterPatterns() {
    QStringList patterns;
    for (const QString& extension : Extensions()) {
        patterns.append(QStringLiteral("*.") + extension);
    }
    return patterns.join(QLatin1Char(' '));
}

bool CSheetExporter::FormatOfPath(const QString& path, CFormat& format) {
    // Only the part after the last dot counts: "plot.v2.PNG" gives "png".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty() || !Extensions().contains(suffix)) {
        return false;
    }
    if (suffix == QStringLiteral("svg")) {
        format = {CFormat::SVG, {}};
    } else if (suffix == QStringLiteral("pdf")) {
        format = {CFormat::PDF, {}};
    } else {
        // The suffix doubles as the writer's format name, since the list it was found in comes
        // from QImageWriter.
        format = {CFormat::RASTER, suffix.toLatin1()};
    }
    return true;
}

bool CSheetExporter::Paint(const DrawFunction& draw, QImage& image) const {
    // A zero or negative size, or a failed allocation, gives a null image. Encode tells this
    // failure from a failed drawing by that null image, so it must reach the caller as it is.
    image = QImage(m_nWidth, m_nHeight, QImage::Format_RGB32);
    if (image.isNull()) {
        return false;
    }
    image.fill(Qt::white);
    // Dots per inch become dots per metre, rounded to nearest: 96 / 0.0254 is 3779.5, stored as
    // 3780.
    const int dotsPerMeter = static_cast<int>(m_nDotsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return DrawOn(image, m_nWidth, m_nHeight, m_nDotsPerInch, m_bSmooth, draw);
}

bool CSheetExporter::Encode(const CFormat& format, const DrawFunction& draw, QByteArray& bytes,
                            QString& message) const {
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    const double dpi = m_nDotsPerInch;
    bool bDrawn = false;
    switch (format.m_nKind) {
        case CFormat::RASTER: {
            QImage image;
            if (!Paint(draw, image)) {
                message = WriteFailure(image.isNull() ? QStringLiteral("не хватило памяти для рисунка")
                                                      : QStringLiteral("его не удалось построить"));
                return false;
            }
            // Paint has already succeeded here; an encoding failure below returns with its own
            // message.
            bDrawn = true;
            QImageWriter writer(&file, format.m_strWriter);
            if (!writer.write(image)) {
                message = WriteFailure(QStringLiteral("не удалось закодировать %1 (%2)")
                                           .arg(QString::fromLatin1(format.m_strWriter).toUpper(),
                                                writer.errorString()));
                return false;
            }
            break;
        }
        case CFormat::SVG: {
            QSvgGenerator generator;
            generator.setOutputDevice(&file);
            generator.setSize(QSize(m_nWidth, m_nHeight));
            // The view box equals the size, so one SVG unit is one client pixel.
            generator.setViewBox(QRect(0, 0, m_nWidth, m_nHeight));
            generator.setResolution(m_nDotsPerInch);
            generator.setTitle(ApplicationName());
            bDrawn = DrawOn(generator, m_nWidth, m_nHeight, dpi, m_bSmooth, draw);
            break;
        }
        case CFormat::PDF: {
            QPdfWriter writer(&file);
            writer.setCreator(ApplicationName());
            writer.setResolution(m_nDotsPerInch);
            // The page is sized in points, 72 to the inch: 960 pixels at 96 dpi make 10 inches, or
            // 720 points. ExactMatch keeps a size close to a standard one from snapping to it, and
            // the zero margins below leave the whole page to the drawing.
            const QPageSize page(QSizeF(m_nWidth / dpi * 72.0, m_nHeight / dpi * 72.0), QPageSize::Point,
                                 QString(), QPageSize::ExactMatch);
            writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            bDrawn = DrawOn(writer, m_nWidth, m_nHeight, dpi, m_bSmooth, draw);
            break;
        }
    }
    // Only SVG and PDF can arrive here undrawn; raster has returned by then.
    if (!bDrawn) {
        message = WriteFailure(QStringLiteral("его не удалось построить"));
        return false;
    }
    file.close();
    return true;
}

bool CSheetExporter::Export(const QString& path, const CFormat& format, const DrawFunction& draw,
                            QString& message) const {
    // The picture is made in memory and written as the document is saved (WriteFileAtomically), so
    // that every writer of the program refuses the same targets and checks every byte.
    QByteArray bytes;
    if (!Encode(format, draw, bytes, message)) {
        return false;
    }
    std::string failure;
    // The length is passed explicitly because picture bytes may contain zeros.
    if (!WriteFileAtomically(QFile::encodeName(path).toStdString(),
                             std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                             failure)) {
        message = WriteFailure(QString::fromStdString(failure) + QStringLiteral(", прежний файл не изменён"));
        return false;
    }
    return true;
}
