// The gauge: a 0..100 bar with its value as a percentage, a blue bar on a white ground.
#include "platform/Gauge.h"
#include "RowName.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QImage>

#include <gtest/gtest.h>

namespace brisvale {
namespace {

struct ProgressCase {
    int set;
    int held;
    const char* text;
};
const ProgressCase Progress[] = {
    {10, 10, "10%"}, {0, 0, "0%"}, {100, 100, "100%"}, {150, 100, "100%"}, {-7, 0, "0%"},
};
using GaugeProgress = testing::TestWithParam<ProgressCase>;

// The value is clamped to 0..100 and shown as "N%".
TEST_P(GaugeProgress, ClampsItsValueAndShowsItAsAPercentage)
{
    TGauge gauge;
    gauge.SetProgress(50);
    gauge.SetProgress(GetParam().set);
    EXPECT_EQ(gauge.value(), GetParam().held);
    EXPECT_EQ(gauge.text().toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(, GaugeProgress, testing::ValuesIn(Progress),
                         [](const testing::TestParamInfo<ProgressCase>& row) {
                             return test::NumberName("Set", row.param.set);
                         });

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
