// The gauge that holds satiety and joy: a horizontal bar 0..100 with the value as a percentage.
#pragma once

#include <QProgressBar>

namespace brisvale {

// A single black border, a blue bar on a white ground, and the text ("10%") across the bar, blue on
// the ground and white on the bar. It is a QProgressBar underneath, so that a screen reader reads
// its accessible name and its value ("Сытость 10%").
class TGauge final : public QProgressBar {
    Q_OBJECT

public:
    explicit TGauge(QWidget* parent = nullptr);

    // Clamped to the gauge's bounds, as the game's values are.
    void SetProgress(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brisvale
