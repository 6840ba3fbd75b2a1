// The program's widget style: the platform's own, except that it never starts Qt's icon loader for
// the menu bar's overflow arrow.
#pragma once

#include <QProxyStyle>

namespace brisvale {

// For the player: start-up looks up no icon for a button that never shows. A QMenuBar asks the
// style for its overflow button's icon as soon as it is created, and the default style looks that up
// in the desktop's icon theme (on some desktops through the theme's icon-engine and image plugins)
// before the first window is on screen. The game's menu bar always fits its fixed-size window, so
// the button never shows and needs no icon.
class TNoOverflowIconStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace brisvale
