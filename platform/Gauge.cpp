// Painting the gauge.
#include "Gauge.h"

#include <QPainter>

#include <algorithm>

namespace brisvale {

TGauge::TGauge(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    // A new QProgressBar holds a value below its minimum, for which text() is empty; setting 0
    // makes "0%" show from the start.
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
    QPainter painter(this);
    const QRect outer = rect();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // A one-pixel pen paints one pixel beyond the rectangle's right and bottom, hence the shrink.
    painter.drawRect(outer.adjusted(0, 0, -1, -1));

    const QRect inner = outer.adjusted(1, 1, -1, -1);
    const int span = std::max(1, maximum() - minimum());
    // Multiplying before dividing keeps the fraction: 200 pixels at value 30 give 6000 / 100 = 60.
    const int filled = inner.width() * (value() - minimum()) / span;
    const QRect bar(inner.topLeft(), QSize(filled, inner.height()));
    const QRect ground(inner.left() + filled, inner.top(), inner.width() - filled, inner.height());
    painter.fillRect(bar, Qt::blue);

    const QString label = text();
    painter.setFont(font());
    // The label is drawn twice in the same place under complementary clips, so a digit crossing
    // the bar's edge changes colour there.
    painter.setClipRect(ground);
    painter.setPen(Qt::blue);
    painter.drawText(inner, Qt::AlignCenter, label);
    painter.setClipRect(bar);
    painter.setPen(Qt::white);
    painter.drawText(inner, Qt::AlignCenter, label);
}

} // namespace brisvale
