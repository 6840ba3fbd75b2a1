// The program's boxes: the message box through which every message of the game goes, and the error
// box in which the default handler shows an error. Both are captioned with the application title.
#pragma once

#include "game/MessageBox.h"

#include <QString>

#include <string>

namespace brisvale {

class TShutdown;

// Object names of the boxes, so that a test or a screen reader can tell a message from an error.
inline constexpr char MessageBoxName[] = "MessageBox";
inline constexpr char ErrorBoxName[] = "ErrorBox";

// The game's message box: no icon, plain text (a title loaded from a file shows its angle brackets)
// and one OK. It runs a loop of its own in which the clocks keep ticking, and opens no more once the
// program is ending.
class TModalMessageBox final : public IMessageBox {
public:
    explicit TModalMessageBox(const TShutdown& shutdown) : shutdown_(shutdown) {}

    void ShowMessage(const std::string& text) override;

private:
    const TShutdown& shutdown_;
};

// Where the default handler shows the text of an error that a handler raised.
class IErrorBox {
public:
    virtual ~IErrorBox() = default;

    // Shows the text as it is; ErrorBoxText has already given it its full stop.
    virtual void ShowError(const QString& text) = 0;
};

// The text of an error as the box shows it: a full stop is added when the last character sorts
// after "." ("Cannot open file "x". No such file" gets one; "List index out of bounds (8)" does not).
// A text of more than 400 characters keeps its first 280 and its last 119 around a "…", so that
// the box stays on the screen; every ordinary message is shorter and shown whole.
QString ErrorBoxText(const std::string& message);

// The program's error box: an error icon, the text in plain text and OK.
class TErrorBox final : public IErrorBox {
public:
    void ShowError(const QString& text) override;
};

} // namespace brisvale
