// Watching the modal windows close and activating the main window again.
#include "KeyboardReturn.h"

#include "Shutdown.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace brisvale {

TKeyboardReturn::TKeyboardReturn(QWidget& window, const TShutdown& shutdown)
    : window_(&window),
      shutdown_(shutdown)
{
    qApp->installEventFilter(this);
}

TKeyboardReturn::~TKeyboardReturn()
{
    qApp->removeEventFilter(this);
}

bool TKeyboardReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget->isWindow() && widget->isModal()) {
            // Queued: by then the closed window's exec() has returned, and a box that its caller
            // opens at once (an error after a file dialog) is the modal window in front.
            QTimer::singleShot(0, this, [this] { ActivateWindowAgain(); });
        }
    }
    return false;
}

void TKeyboardReturn::ActivateWindowAgain()
{
    if (shutdown_.Started() || window_ == nullptr || !window_->isVisible() ||
        QApplication::activeModalWidget() != nullptr) {
        return;
    }
    window_->activateWindow();
}

} // namespace brisvale
