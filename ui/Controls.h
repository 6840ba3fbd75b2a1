// Placing the windows' controls in pixels, as the windows are laid out.
#pragma once

#include "platform/DefaultHandler.h"

#include <QObject>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace brisvale {

// The height of a one-line label in the windows' font.
inline constexpr int LabelHeight = 13;

// A label that sizes itself to its text, as the value labels grow with their numbers. Plain text:
// a title loaded from a file shows its angle brackets and ampersands as they are.
QLabel* AutoSizeLabel(QWidget* parent, const char* name, int left, int top, int height,
                      const QString& text = {});
// Gives an auto-size label its text and the width of that text.
void SetAutoSizeText(QLabel* label, const QString& text);

// A label of a fixed size whose plain text wraps at word boundaries from its top left.
QLabel* WrappedLabel(QWidget* parent, const char* name, int left, int top, int width, int height);

// A group box whose frame runs through its caption, placed like the others.
QGroupBox* PlaceGroupBox(QWidget* parent, const char* name, int left, int top, int width,
                         int height, const QString& title);
// A button that Enter presses as Space does: it clicks when the key is released.
QPushButton* PlaceButton(QWidget* parent, const char* name, int left, int top, int width,
                         int height, const QString& caption);

// What a screen reader calls a value: its caption without the colon ("Деньги : " gives "Деньги").
QString AccessibleNameOf(const QString& caption);

// Connects a control's signal to a handler of its window, which then runs inside the guard.
template <typename TSender, typename TSignal, typename TWindow>
void Wire(TDefaultHandler& guard, TSender* sender, TSignal signal, TWindow* window,
          void (TWindow::*handler)())
{
    QObject::connect(sender, signal, window,
                     guard.Guarded([window, handler] { (window->*handler)(); }));
}

// Moves a window to the middle of its screen.
void CentreOnScreen(QWidget* window);

} // namespace brisvale
