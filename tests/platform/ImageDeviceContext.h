#pragma once

#include <QImage>

#include "ImagePixels.h"
#include "platform/qt/QtDeviceContext.h"

// An image and a device context painting on it, made and destroyed together.
struct CImageHolder {
    QImage image;
    CImageHolder(int width, int height, RgbColor fill) : image(width, height, QImage::Format_RGB32) {
        image.fill(QColor(static_cast<int>(RedOf(fill)), static_cast<int>(GreenOf(fill)),
                          static_cast<int>(BlueOf(fill))));
    }
};

class CImageDeviceContext : private CImageHolder, public CQtDeviceContext {
public:
    CImageDeviceContext(int width, int height, double dpiX, double dpiY, COptions options = {},
                        RgbColor fill = MakeRgb(255, 255, 255))
        : CImageHolder(width, height, fill), CQtDeviceContext(image, dpiX, dpiY, options) {}

    // The picture so far; ends painting.
    const QImage& Picture() {
        End();
        return image;
    }
};

// How many pixels two pictures of one size differ in.
inline int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}
