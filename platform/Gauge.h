// The gauge that holds satiety and joy: a horizontal bar 0..100 with the value as a percentage.
#pragma once

#include <QWidget>

namespace brisvale {

// A single black border, a blue bar on a white ground, and the text ("10%") across the bar, blue on
// the ground and white on the bar. A screen reader finds it as a progress bar with its accessible
// name and its value ("Сытость", 10), but is never told that the value changed: a screen reader
// speaks every change of a progress bar, unasked and cutting off whatever it was reading, and the
// game speaks the values that matter itself.
class TGauge final : public QWidget {
    Q_OBJECT

public:
    explicit TGauge(QWidget* parent = nullptr);

    int minimum() const { return 0; }
    int maximum() const { return 100; }
    int value() const { return value_; }
    // The percentage shown across the bar ("10%").
    QString text() const;

    // Clamped to the gauge's bounds, as the game's values are.
    void SetProgress(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int value_ = 0;
};

} // namespace brisvale
