// Where the keyboard focus waits when the focused button is switched off.
#pragma once

#include <QWidget>

namespace brisvale {

// Qt hands the focus of a button that is disabled to the next enabled control, which on this
// window is the next offer: a second Space, or the key's repeat, would take it unchosen. Disable
// moves the focus here first. This takes no room, draws nothing and does nothing with any key; it is
// placed in the Tab order where the button was, and Tab skips it, so the next Tab goes on from there.
class TFocusKeeper final : public QWidget {
    Q_OBJECT

public:
    explicit TFocusKeeper(QWidget* parent);

    void Disable(QWidget* control);
};

} // namespace brisvale
