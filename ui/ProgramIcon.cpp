// The icon from the PNGs rendered from its SVG when the game was built: PNG is read by QtGui
// itself, so neither an SVG library nor an image plugin is loaded for it.
#include "ProgramIcon.h"

#include "IconSizes.h"

#include <QImage>

#include <cmath>

namespace brisvale {
namespace {

QImage Rendered(int size)
{
    return QImage(QStringLiteral(":/icons/%1.png").arg(size));
}

} // namespace

QPixmap ProgramIconPixmap(int size, qreal devicePixelRatio)
{
    const int pixels = static_cast<int>(std::lround(size * devicePixelRatio));
    // The rendering of that size, or the smallest larger one scaled down (the largest if none is).
    int chosen = RenderedIconSizes.back();
    for (const int rendered : RenderedIconSizes) {
        if (rendered >= pixels) {
            chosen = rendered;
            break;
        }
    }
    QImage image = Rendered(chosen);
    if (chosen != pixels) {
        image = image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : WindowIconSizes) {
        icon.addPixmap(QPixmap::fromImage(Rendered(size)));
    }
    return icon;
}

} // namespace brisvale
