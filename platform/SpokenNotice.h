// Telling a screen reader of a change at once: a notice that it speaks as soon as it appears.
#pragma once

#include <QWidget>

#include <functional>

namespace brisvale {

// Orca 43 passes over a name change of a label that has no focus, and over any new name or
// description of the focused button as Qt 6.4 sends it; what it does speak at once, whichever
// control has the focus, is an object of the notification role that becomes visible. This is such
// an object: it takes no room and draws nothing, and each notice shows it again with the new text.
// Orca 48 (Debian 13) speaks it too, as "notification" and the text in two utterances. It can go
// when Debian 12 is no longer supported, if Orca then speaks those name changes (the Orca test
// tells).
//
// A screen reader cuts off what it is reading for each notice. So that a box or dialog is read
// whole, nothing is told while one is open, nor before the window is on the screen; once the last
// one has closed and the window has the keyboard again (the screen reader has said where the focus
// is), the notice calls back to be told what fell due meanwhile.
class TSpokenNotice final : public QWidget {
    Q_OBJECT

public:
    // `hearable` is called each time the notice can be heard again after a wait.
    TSpokenNotice(QWidget* parent, std::function<void()> hearable);
    ~TSpokenNotice() override;

    // True when a notice told now is heard whole: the window is on the screen and no box or
    // dialog of the program is open.
    bool Hearable() const;

    // Nothing is told while the notice cannot be heard, nor an empty text.
    void Tell(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CallBack();

    std::function<void()> hearable_;
    // Set until the window has the keyboard again: at the start, and after a box or dialog closed.
    bool waiting_ = true;
};

} // namespace brisvale
