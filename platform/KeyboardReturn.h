// Giving the keyboard back to the main window when a modal window over it closes.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace brisvale {

class TShutdown;

// For the player: the game's keys work again as soon as a box or dialog closes, with no click.
// A window manager hands the focus back to the window under a closed box or dialog; where none runs
// (a bare X session) the window would stay without the keyboard, its shortcuts ignored until it is
// clicked. This watches every modal window of the application closing and, once no other modal
// window is open, activates the window again; not once the program is ending.
class TKeyboardReturn final : public QObject {
public:
    TKeyboardReturn(QWidget& window, const TShutdown& shutdown);
    ~TKeyboardReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActivateWindowAgain();

    QPointer<QWidget> window_;
    const TShutdown& shutdown_;
};

} // namespace brisvale
