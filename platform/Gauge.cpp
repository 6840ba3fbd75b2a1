// Painting the gauge.
#include "Gauge.h"

#include <QPainter>

#include <algorithm>

namespace brisvale {

TGauge::TGauge(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setOrientation(Qt::Horizontal);
    setFormat(QStringLiteral("%p%"));
    setTextVisible(true);
}

void TGauge::SetProgress(int value)
{
    // QProgressBar ignores a value outside its range rather than clamping it.
    setValue(std::clamp(value, minimum(), maximum()));
}

void TGauge::paintEvent(QPaintEvent*)
{
    // The border is four filled strips of a pixel and the inside fills what they leave, none
    // overlapping: a pen's line lands between device pixels at 125 % or 150 % and is rounded off
    // one edge and onto the bar, while filled areas cover every pixel whose centre they hold.
    QPainter painter(this);
    const QRect outer = rect();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), 1), Qt::black);
    painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), 1), Qt::black);
    painter.fillRect(QRect(outer.left(), inner.top(), 1, inner.height()), Qt::black);
    painter.fillRect(QRect(inner.right() + 1, inner.top(), 1, inner.height()), Qt::black);

    const int span = std::max(1, maximum() - minimum());
    const int filled = inner.width() * (value() - minimum()) / span;
    const QRect bar(inner.topLeft(), QSize(filled, inner.height()));
    const QRect ground(inner.left() + filled, inner.top(), inner.width() - filled, inner.height());
    painter.fillRect(bar, Qt::blue);
    painter.fillRect(ground, Qt::white);

    const QString label = text();
    painter.setFont(font());
    painter.setClipRect(ground);
    painter.setPen(Qt::blue);
    painter.drawText(inner, Qt::AlignCenter, label);
    painter.setClipRect(bar);
    painter.setPen(Qt::white);
    painter.drawText(inner, Qt::AlignCenter, label);
}

} // namespace brisvale
