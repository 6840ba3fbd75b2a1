// Telling a screen reader of a change at once: a notice that it speaks as soon as it appears.
#pragma once

#include <QWidget>

namespace brisvale {

// Orca 43 passes over a name change of a label that has no focus, and over any new name or
// description of the focused button as Qt 6.4 sends it; what it does speak at once, whichever
// control has the focus, is an object of the notification role that becomes visible. This is such
// an object: it takes no room and draws nothing, and each notice shows it again with the new text.
// Orca 48 (Debian 13) speaks it too, as "notification" and the text in two utterances. It can go
// when Debian 12 is no longer supported, if Orca then speaks those name changes (the Orca test
// tells).
class TSpokenNotice final : public QWidget {
    Q_OBJECT

public:
    explicit TSpokenNotice(QWidget* parent);

    // Nothing is told while the window is hidden, nor an empty text.
    void Tell(const QString& text);
};

} // namespace brisvale
