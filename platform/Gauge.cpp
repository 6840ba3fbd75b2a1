// Painting the gauge, and what a screen reader reads of it.
#include "Gauge.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>

namespace brisvale {
namespace {

class TGaugeAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TGaugeAccessible(TGauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Gauge()->value(); }
    void setCurrentValue(const QVariant&) override {} // the player reads it, the game sets it
    QVariant maximumValue() const override { return Gauge()->maximum(); }
    QVariant minimumValue() const override { return Gauge()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    const TGauge* Gauge() const { return static_cast<const TGauge*>(widget()); }
};

QAccessibleInterface* GaugeAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(TGauge::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new TGaugeAccessible(static_cast<TGauge*>(object));
    }
    return nullptr;
}

} // namespace

TGauge::TGauge(QWidget* parent) : QWidget(parent)
{
    QAccessible::installFactory(GaugeAccessible); // once: Qt keeps a factory only once
}

QString TGauge::text() const
{
    return QString::number(value_) + QLatin1Char('%');
}

void TGauge::SetProgress(int value)
{
    const int clamped = std::clamp(value, minimum(), maximum());
    if (clamped != value_) {
        value_ = clamped;
        update();
    }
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

    const int filled = inner.width() * (value_ - minimum()) / (maximum() - minimum());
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
