// Rendering the icon straight from its SVG: no image or icon plugin is loaded for it.
#include "ProgramIcon.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace brisvale {
namespace {

QString IconResource()
{
    return QStringLiteral(":/brisvale.svg");
}

QPixmap Render(QSvgRenderer& renderer, int size, qreal devicePixelRatio)
{
    const int pixels = static_cast<int>(std::lround(size * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

QPixmap ProgramIconPixmap(int size, qreal devicePixelRatio)
{
    QSvgRenderer renderer(IconResource());
    return Render(renderer, size, devicePixelRatio);
}

QIcon ProgramIcon()
{
    QSvgRenderer renderer(IconResource()); // parsed once for every size
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(Render(renderer, size, 1.0));
    }
    return icon;
}

} // namespace brisvale
