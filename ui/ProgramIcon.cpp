// The icon from the PNGs rendered from its SVG when the game was built: PNG is read by QtGui
// itself, so neither an SVG library nor an image plugin is loaded for it.
#include "ProgramIcon.h"

#include <QImage>

#include <array>
#include <cmath>

namespace brisvale {
namespace {

// The sizes built into the program, from the list that ui/CMakeLists.txt renders.
constexpr std::array RenderedSizes{BRISVALE_ICON_SIZES};

QImage Rendered(int size)
{
    return QImage(QStringLiteral(":/icons/%1.png").arg(size));
}

} // namespace

QPixmap ProgramIconPixmap(int size, qreal devicePixelRatio)
{
    const int pixels = static_cast<int>(std::lround(size * devicePixelRatio));
    // The rendering of that size, or the smallest larger one scaled down (the largest if none is).
    int chosen = RenderedSizes.back();
    for (const int rendered : RenderedSizes) {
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
    for (const int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(Rendered(size)));
    }
    return icon;
}

} // namespace brisvale
