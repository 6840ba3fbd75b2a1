// Watching the windows' states and undoing a maximise of a window of one size.
#include "OneSizeWindows.h"

#include "Wayland.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace brisvale {
namespace {

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// A Wayland compositor may maximise any window (Weston's maximise key does, and so does the
// maximise button that Qt's Wayland plugin draws), and then requires the window's next frame to
// have the maximised size exactly: a window that keeps its one size is a protocol error that ends
// the program's connection, and the game with it. So on Wayland the window's surface is let grow
// (the widget keeps its own fixed size), and its normal state, with its size, is asked back at
// once below.
void LetGrowOnWayland(QWidget* window)
{
    if (QWindow* surface = window->windowHandle(); surface != nullptr && OnWaylandPlugin()) {
        surface->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
}

} // namespace

TOneSizeWindows::TOneSizeWindows()
{
    qApp->installEventFilter(this);
}

TOneSizeWindows::~TOneSizeWindows()
{
    qApp->removeEventFilter(this);
}

bool TOneSizeWindows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::WindowStateChange && type != QEvent::Resize && type != QEvent::Show) ||
        !watched->isWidgetType()) {
        return false;
    }
    auto* window = static_cast<QWidget*>(watched);
    const QSize size = window->minimumSize();
    if (!window->isWindow() || size != window->maximumSize()) {
        return false;
    }
    if (type == QEvent::Show) {
        // Queued: a message box takes its final size in its own show event, after this one.
        QTimer::singleShot(0, window, [window] { LetGrowOnWayland(window); });
        return false;
    }
    // Queued: the state or the size is asked back from the window manager once this change is done.
    if (window->windowState() & Enlarged) {
        QTimer::singleShot(0, window,
                           [window] { window->setWindowState(window->windowState() & ~Enlarged); });
    } else if (type == QEvent::Resize && window->size() != size) {
        QTimer::singleShot(0, window, [window, size] { window->resize(size); });
    }
    return false;
}

} // namespace brisvale
