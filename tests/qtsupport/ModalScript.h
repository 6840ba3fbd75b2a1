// Acts on modal windows as they open: a test lists what it does in each box or dialog, in order,
// and then runs the command that opens them.
#pragma once

#include "QtPrinting.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>

class QAbstractButton;
class QWidget;

namespace brisvale::test {

class TModalScript final : public QObject {
public:
    using TAction = std::function<void(QWidget* window)>;

    TModalScript();
    ~TModalScript() override;

    // The action for the next modal window that opens. It runs inside that window's own loop, so
    // it may close the window, let time pass or open further windows.
    TModalScript& Then(TAction action);
    bool Done() const { return actions_.empty(); }

    // The captions of the modal windows opened so far, and their texts where they are boxes.
    QStringList Opened;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::deque<TAction> actions_;
};

// Clicks the child button with that object name (or that caption), which must exist.
void ClickButton(QWidget* window, const QString& nameOrCaption);
// For a file dialog: puts the name into its file name box and presses Enter. (Typed key by key,
// the name would open the completer's popup, which would take the Enter.)
TModalScript::TAction TypeFileName(const QString& name);
// The text of a message or error box.
QString BoxText(QWidget* box);

} // namespace brisvale::test
