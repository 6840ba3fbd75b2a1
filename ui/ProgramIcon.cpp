// Rendering the icon straight from its SVG: no image or icon plugin is loaded for it.
#include "ProgramIcon.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace brisvale {

QPixmap ProgramIconPixmap(int size, qreal devicePixelRatio)
{
    QSvgRenderer renderer(QStringLiteral(":/brisvale.svg"));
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

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(ProgramIconPixmap(size, 1.0));
    }
    return icon;
}

} // namespace brisvale
