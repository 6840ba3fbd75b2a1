// The gauge: a 0..100 bar with its value as a percentage, a blue bar on a white ground.
#include "platform/Gauge.h"
#include "RowName.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QImage>
#include <QPoint>
#include <QtMath>

#include <gtest/gtest.h>

namespace brisvale {
namespace {

struct TProgressCase {
    int set;
    int held;
    const char* text;
};
const TProgressCase Progress[] = {
    {10, 10, "10%"}, {0, 0, "0%"}, {100, 100, "100%"}, {150, 100, "100%"}, {-7, 0, "0%"},
};
using GaugeProgress = testing::TestWithParam<TProgressCase>;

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
                         test::NumberRows("Set", &TProgressCase::set));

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

struct TScaleCase {
    const char* Name;
    double Scale;
};
const TScaleCase Scales[] = {
    {"At100Percent", 1.0}, {"At125Percent", 1.25}, {"At150Percent", 1.5}, {"At200Percent", 2.0}};
using GaugeAtScale = testing::TestWithParam<TScaleCase>;
using test::PrintTo;

// At every display scaling the border stays whole on all four sides, one black line each, and the
// full bar reaches it from inside without painting over it. Drawn at the main window's size, on a
// ground of a colour that the gauge never paints, so that what it leaves unpainted shows.
TEST_P(GaugeAtScale, KeepsItsWholeBorderWithTheBarInsideIt)
{
    const double scale = GetParam().Scale;
    TGauge gauge;
    gauge.resize(129, 17);
    gauge.SetProgress(100);
    const QColor unpainted(Qt::magenta);
    QImage image(qCeil(129 * scale), qCeil(17 * scale), QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(unpainted);
    gauge.render(&image);

    // The gauge's own pixels: at most the last, partly covered row and column stay unpainted.
    auto painted = [&](int x, int y) { return image.pixelColor(x, y) != unpainted; };
    int right = image.width() - 1;
    int bottom = image.height() - 1;
    if (!painted(right, image.height() / 2))
        --right;
    if (!painted(image.width() / 2, bottom))
        --bottom;
    ASSERT_GE(right, qFloor(129 * scale) - 1);
    ASSERT_GE(bottom, qFloor(17 * scale) - 1);

    auto expectLine = [&](const char* what, QPoint from, QPoint step, int count, QColor colour) {
        int wrong = 0;
        for (QPoint at = from; count-- > 0; at += step)
            wrong += image.pixelColor(at) != colour;
        EXPECT_EQ(wrong, 0) << what << ": pixels that are not " << colour.name().toStdString();
    };
    const QColor black(Qt::black);
    expectLine("top edge", {0, 0}, {1, 0}, right + 1, black);
    expectLine("bottom edge", {0, bottom}, {1, 0}, right + 1, black);
    expectLine("left edge", {0, 0}, {0, 1}, bottom + 1, black);
    expectLine("right edge", {right, 0}, {0, 1}, bottom + 1, black);

    // How thick each edge is (a logical pixel: one or two device pixels), measured at its middle;
    // next to it, along its whole length, the full bar, with no gap and no second line.
    auto thickness = [&](QPoint from, QPoint inward) {
        int lines = 0;
        for (QPoint at = from; image.pixelColor(at) == black && lines < 4; at += inward)
            ++lines;
        return lines;
    };
    const int top = thickness({right / 2, 0}, {0, 1});
    const int below = thickness({right / 2, bottom}, {0, -1});
    const int left = thickness({0, bottom / 2}, {1, 0});
    const int after = thickness({right, bottom / 2}, {-1, 0});
    for (const int lines : {top, below, left, after})
        EXPECT_LE(lines, qCeil(scale)) << "an edge thicker than a pixel of the scale";
    const QColor blue(Qt::blue);
    const int across = right + 1 - left - after;
    const int down = bottom + 1 - top - below;
    expectLine("inside the top edge", {left, top}, {1, 0}, across, blue);
    expectLine("inside the bottom edge", {left, bottom - below}, {1, 0}, across, blue);
    expectLine("inside the left edge", {left, top}, {0, 1}, down, blue);
    expectLine("inside the right edge", {right - after, top}, {0, 1}, down, blue);
}

INSTANTIATE_TEST_SUITE_P(, GaugeAtScale, testing::ValuesIn(Scales), test::TRowName{});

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
