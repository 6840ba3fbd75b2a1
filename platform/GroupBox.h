// A group box drawn as the windows were laid out for: an etched frame whose top line runs through
// the middle of the caption, so that controls placed 16 pixels down sit inside it.
#pragma once

#include <QGroupBox>

namespace brisvale {

class TGroupBox final : public QGroupBox {
    Q_OBJECT

public:
    explicit TGroupBox(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brisvale
