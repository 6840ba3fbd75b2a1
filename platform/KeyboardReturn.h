// Giving the keyboard back to the main window when a modal window over it closes.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace brisvale {

class TShutdown;

// Where a window manager would hand the focus back to the window under a closed box or dialog, and
// where none runs (a bare X server), the window would stay without the keyboard, its shortcuts
// ignored until it is clicked. This watches every modal window of the application closing and, once
// no other modal window is open, activates the window again; not once the program is ending.
class TKeyboardReturn final : public QObject {
public:
    TKeyboardReturn(QWidget& window, const TShutdown& shutdown);
    ~TKeyboardReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GiveBack();

    QPointer<QWidget> window_;
    const TShutdown& shutdown_;
};

} // namespace brisvale
