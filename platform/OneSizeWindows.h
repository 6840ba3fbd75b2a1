// Keeping the windows of one size at their size when a window manager maximises them anyway.
#pragma once

#include <QObject>

namespace brisvale {

// The game's windows have one size each, and say so in the hints that window managers read; some
// maximise such a window all the same, or make it full-screen (Weston's maximise key and the
// maximise button it draws on XWayland windows), and the window would show its controls in a corner
// of an empty screen. Watching every window of the application, this gives a window whose minimum
// and maximum sizes are the same its normal state back as soon as it is told of the change.
class TOneSizeWindows final : public QObject {
public:
    TOneSizeWindows();
    ~TOneSizeWindows() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace brisvale
