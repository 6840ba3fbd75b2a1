// Painting the group box's frame and caption.
#include "GroupBox.h"

#include <QPainter>
#include <qdrawutil.h>

namespace brisvale {

TGroupBox::TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{}

void TGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QRect frame = rect().adjusted(0, metrics.height() / 2, 0, 0);
    qDrawShadeRect(&painter, frame, palette(), true, 1, 0);

    const QString caption = title();
    if (caption.isEmpty()) {
        return;
    }
    // The caption stands on the window's ground, with a pixel of it on either side.
    constexpr int captionLeft = 8;
    const QRect captionRect(captionLeft, 0, metrics.horizontalAdvance(caption) + 2,
                            metrics.height());
    painter.fillRect(captionRect, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

} // namespace brisvale
