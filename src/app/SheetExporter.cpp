/*
 * Renders one drawing into a PNG, SVG or PDF file. Export opens a QSaveFile first, builds the
 * paint device that fits the format, lets DrawOn run the caller's draw function on it and commits
 * at the very end. Until that commit the bytes sit in a temporary file, so a return on any error
 * leaves a file already at the path as it was. Each failure fills message with a full Russian
 * sentence.
 */
#include "app/SheetExporter.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "platform/qt/QtDeviceContext.h"

namespace {

// The reason is set between a colon and the closing full stop, so callers pass a lower-case phrase
// without end punctuation. Both arguments go into one arg call: a "%2" inside the path is then not
// taken for a placeholder.
QString WriteFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось записать файл «%1»: %2.").arg(path, reason);
}

QString ReasonOf(const QSaveFile& file) {
    switch (file.error()) {
        case QFileDevice::PermissionsError:
            return QStringLiteral("нет прав на запись");
        case QFileDevice::OpenError:
            return QStringLiteral("файл нельзя создать (нет такой папки или нет прав)");
        case QFileDevice::ResourceError:
            return QStringLiteral("не хватило места или других ресурсов");
        case QFileDevice::WriteError:
            return QStringLiteral("ошибка записи");
        default:
            return QStringLiteral("ошибка файловой системы (%1)").arg(file.errorString());
    }
}

// Draws on a painter of its own and reports whether painting worked at all.
bool DrawOn(QPaintDevice& device, std::int32_t width, std::int32_t height, double dpi, bool bSmooth,
            const CSheetExporter::DrawFunction& draw) {
    CQtDeviceContext::Options options;
    options.bAntialiasing = bSmooth;
    CQtDeviceContext dc(device, dpi, dpi, options);
    if (!dc.IsActive()) {
        return false;
    }
    draw(dc, width, height);
    // End is called explicitly because its result decides whether the drawing counts as done; it
    // also finishes painting before the caller encodes the image or commits the file.
    return dc.End();
}

}  // namespace

bool CSheetExporter::FormatOfPath(const QString& path, Format& format) {
    // Only the part after the last dot counts, in any case: "plot.v2.PNG" gives "png". An unknown
    // or absent suffix returns false and leaves format untouched.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("png")) {
        format = Format::Png;
    } else if (suffix == QStringLiteral("svg")) {
        format = Format::Svg;
    } else if (suffix == QStringLiteral("pdf")) {
        format = Format::Pdf;
    } else {
        return false;
    }
    return true;
}

bool CSheetExporter::Export(const QString& path, Format format, const DrawFunction& draw,
                            QString& message) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        message = WriteFailure(path, ReasonOf(file));
        return false;
    }
    const double dpi = m_nDotsPerInch;
    bool bDrawn = false;
    switch (format) {
        case Format::Png: {
            QImage image(m_nWidth, m_nHeight, QImage::Format_RGB32);
            if (image.isNull()) {
                message = WriteFailure(path, QStringLiteral("не хватило памяти для рисунка"));
                return false;
            }
            // A new QImage holds undefined pixels, and the drawing need not cover them all.
            image.fill(Qt::white);
            // PNG stores its density per metre, rounded here to the nearest whole number: 96 dpi /
            // 0.0254 = 3779.53, which becomes 3780.
            const int dotsPerMeter = static_cast<int>(dpi / 0.0254 + 0.5);
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            bDrawn = DrawOn(image, m_nWidth, m_nHeight, dpi, m_bSmooth, draw);
            QImageWriter writer(&file, "png");
            // A failed drawing skips the encoding and falls through to the common check after the
            // switch.
            if (bDrawn && !writer.write(image)) {
                message = WriteFailure(path, ReasonOf(file));
                return false;
            }
            break;
        }
        case Format::Svg: {
            QSvgGenerator generator;
            generator.setOutputDevice(&file);
            generator.setSize(QSize(m_nWidth, m_nHeight));
            // A view box equal to the size keeps one drawing unit at one sheet pixel.
            generator.setViewBox(QRect(0, 0, m_nWidth, m_nHeight));
            generator.setResolution(m_nDotsPerInch);
            generator.setTitle(QStringLiteral("Kurvex"));
            bDrawn = DrawOn(generator, m_nWidth, m_nHeight, dpi, m_bSmooth, draw);
            break;
        }
        case Format::Pdf: {
            QPdfWriter writer(&file);
            writer.setCreator(QStringLiteral("Kurvex"));
            writer.setResolution(m_nDotsPerInch);
            // A point is 1/72 inch: 960 pixels at 96 dpi are 10 inches, so 720 points. ExactMatch
            // keeps Qt from snapping this to a standard paper size that is nearly equal.
            const QPageSize page(QSizeF(m_nWidth / dpi * 72.0, m_nHeight / dpi * 72.0), QPageSize::Point,
                                 QString(), QPageSize::ExactMatch);
            writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            bDrawn = DrawOn(writer, m_nWidth, m_nHeight, dpi, m_bSmooth, draw);
            break;
        }
    }
    if (!bDrawn) {
        message = WriteFailure(path, QStringLiteral("рисунок не удалось построить"));
        return false;
    }
    // SVG and PDF output report no write errors above; commit returns false if an earlier write to
    // the file failed.
    if (!file.commit()) {
        message = WriteFailure(path, ReasonOf(file));
        return false;
    }
    return true;
}
