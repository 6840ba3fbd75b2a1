// Finding a box's owner, centring it there, and a title's width in a window manager's frame.
#include "WindowPlacement.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QSize>
#include <QWidget>

namespace brisvale {
namespace {

// A window manager's title font is its own; these are generous guesses at it and at its frame: the
// smallest point size assumed (openbox draws 8 points bold, xfwm 9), and the room that a title bar
// keeps on each side of a title that it centres on the window (openbox does): up to three buttons
// (minimise, maximise, close) on one side, the icon and the frame's padding on the other.
constexpr qreal TitleFontPoints = 9;
constexpr int TitleBarButtonWidth = 18;
constexpr int TitleBarButtonsOnASide = 3;
constexpr int TitleBarPadding = 6;

} // namespace

QWidget* VisibleMainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window) {
            return window;
        }
    }
    return nullptr;
}

QWidget* DialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    return VisibleMainWindow();
}

void CentreOnOwner(QWidget& window)
{
    QRect area;
    if (const QWidget* owner = window.parentWidget()) {
        area = owner->window()->geometry();
    } else if (const QScreen* screen = window.screen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    // The client area, not the frame, whose size the program does not know before it is shown. At
    // the size it may have: an X server may report a size that the window had before it took its
    // own, which Qt then puts back.
    const QSize size =
        window.size().expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
    window.setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

int WidthForTitle(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (font.pointSizeF() < TitleFontPoints) {
        font.setPointSizeF(TitleFontPoints);
    }
    return QFontMetrics(font).horizontalAdvance(title) +
           2 * (TitleBarButtonsOnASide * TitleBarButtonWidth + TitleBarPadding);
}

} // namespace brisvale
