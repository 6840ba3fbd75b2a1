// The gauge: a 0..100 bar with its value as a percentage, a blue bar on a white ground.
#include "platform/Gauge.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QImage>

#include <gtest/gtest.h>

namespace brisvale {
namespace {

// The value is clamped to 0..100 and shown as "N%".
TEST(Gauge, ClampsItsValueAndShowsItAsAPercentage)
{
    struct Case {
        int set;
        int held;
        const char* text;
    };
    for (const Case c : {Case{10, 10, "10%"}, Case{0, 0, "0%"}, Case{100, 100, "100%"},
                         Case{150, 100, "100%"}, Case{-7, 0, "0%"}}) {
        TGauge gauge;
        gauge.SetProgress(50);
        gauge.SetProgress(c.set);
        EXPECT_EQ(gauge.value(), c.held) << c.set;
        EXPECT_EQ(gauge.text().toStdString(), c.text) << c.set;
    }
}

// A single black border; inside it the bar is blue up to the value and white after it.
TEST(Gauge, PaintsABlueBarOnAWhiteGroundInsideABlackBorder)
{
    TGauge gauge;
    gauge.resize(129, 17);
    gauge.SetProgress(25);
    const QImage image = gauge.grab().toImage();
    const int inner = 127;                   // between the two border columns
    const int barEnd = 1 + inner * 25 / 100; // first white column
    const int y = 2;                         // above the text
    EXPECT_EQ(image.pixelColor(0, 8), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(128, 8), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(64, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(64, 16), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, y), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(barEnd - 1, y), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(barEnd, y), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(127, y), QColor(Qt::white));
}

// A screen reader gets the gauge's name and its value.
TEST(Gauge, TellsAScreenReaderItsNameAndValue)
{
    TGauge gauge;
    gauge.setAccessibleName(QStringLiteral("Сытость"));
    gauge.SetProgress(10);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&gauge);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Сытость");
    ASSERT_NE(accessible->valueInterface(), nullptr);
    EXPECT_EQ(accessible->valueInterface()->currentValue().toInt(), 10);
}

} // namespace
} // namespace brisvale
