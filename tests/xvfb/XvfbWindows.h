// The program's windows on the virtual X server, found by their titles and driven with real clicks
// and keys through xdotool; and the size its main window has there.
#pragma once

#include "FakeServices.h"
#include "WindowFakes.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QElapsedTimer>
#include <QMenuBar>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace brisvale::test {

inline constexpr int WaitMs = 15000;

inline QString Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(WaitMs);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// Waits, up to the windows' time, for something to come true.
inline bool WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > WaitMs) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// The visible windows whose title is exactly this one (xdotool takes a POSIX regular expression).
inline QStringList WindowsTitled(const QString& title)
{
    QString pattern = QStringLiteral("^");
    for (const QChar c : title) {
        if (QStringLiteral(".[]{}()\\*+?|^$").contains(c)) {
            pattern += QLatin1Char('\\');
        }
        pattern += c;
    }
    pattern += QLatin1Char('$');
    const QString output = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), pattern});
    return output.isEmpty() ? QStringList{} : output.split(QLatin1Char('\n'));
}

inline QSize WindowSize(const QString& window)
{
    QSize size;
    for (const QString& line : Xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith("WIDTH=")) {
            size.setWidth(line.mid(6).toInt());
        } else if (line.startsWith("HEIGHT=")) {
            size.setHeight(line.mid(7).toInt());
        }
    }
    return size;
}

// Waits for a visible window of that title (and size, if given) to appear.
inline std::optional<QString> WaitForWindow(const QString& title,
                                            std::optional<QSize> size = std::nullopt,
                                            const QStringList& except = {})
{
    std::optional<QString> found;
    const bool shown = WaitUntil([&] {
        for (const QString& window : WindowsTitled(title)) {
            if (!except.contains(window) && (!size || WindowSize(window) == *size)) {
                found = window;
                return true;
            }
        }
        return false;
    });
    if (!shown) {
        ADD_FAILURE() << "no window " << title.toStdString();
    }
    return found;
}

inline void Click(const QString& window, int x, int y)
{
    Xdotool(
        {"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"});
}

// The victory-condition dialog's buttons, from the top, as it lays them out.
enum class EDialogButton : std::size_t { Money, Knowledge, Director, Load, Exit };

// A click on a button of the victory-condition dialog: they are all in the middle of the dialog,
// which is as wide as its title needs.
inline void ClickDialogButton(const QString& dialog, EDialogButton button)
{
    const int top = VictoryDialogLayout::ButtonTops[static_cast<std::size_t>(button)];
    Click(dialog, WindowSize(dialog).width() / 2, top + VictoryDialogLayout::ButtonHeight / 2);
}

inline void Key(const QString& keys)
{
    Xdotool({"key", keys});
}

// Waits until the window has the keyboard (the X server's input focus). Keys sent before then go
// to whichever window had it, or nowhere: a window is visible as soon as it is mapped, and only
// then does the program (no window manager runs here) give it the focus, or a closed box give it
// back to the main window. Within the window, its field has the focus from before it was shown.
inline bool WaitForKeyboard(const QString& window)
{
    if (WaitUntil([&] { return Xdotool({"getwindowfocus", "-f"}) == window; })) {
        return true;
    }
    ADD_FAILURE() << "window " << window.toStdString() << " never got the keyboard";
    return false;
}

// Keys, or a text typed, for one window, once it takes them.
inline void KeyTo(const QString& window, const QString& keys)
{
    if (WaitForKeyboard(window)) {
        Key(keys);
    }
}
inline void TypeTo(const QString& window, const QString& text)
{
    if (WaitForKeyboard(window)) {
        Xdotool({"type", "--delay", "10", text});
    }
}

// A file name typed into the file dialog of that title and taken with Return: the dialog is gone
// once the program has the name.
inline void ChooseFileIn(const QString& dialog, const QString& title, const QString& name)
{
    TypeTo(dialog, name);
    KeyTo(dialog, "Return");
    if (!WaitUntil([&] { return !WindowsTitled(title).contains(dialog); })) {
        ADD_FAILURE() << "the file dialog " << title.toStdString() << " took no name";
    }
}

// The size of the main window on this display: its client area of 426 x 304 below the menu bar,
// whose height is measured on a main window made here, with the same font and style.
inline QSize MainWindowSize()
{
    TFakeServices services;
    TWindowFakes fakes;
    struct TNoWindows final : IGameWindows {
        void ShowVictoryDialog() override {}
        void ShowAboutBox() override {}
    } windows;
    TForm1 form1(fakes.Dependencies(services.Services()), windows);
    return {426, 304 + form1.menuBar()->sizeHint().height()};
}

} // namespace brisvale::test
