// The real windows on virtual clocks: a test plays minutes of game time in milliseconds. The boxes
// and file dialogs are fakes by default, or the program's own Qt ones where a test asks for them.
#pragma once

#include "FakeServices.h"
#include "GameStates.h"
#include "ModalScript.h"
#include "ScratchFolder.h"
#include "WindowFakes.h"
#include "platform/Gauge.h"
#include "platform/MessageBoxes.h"
#include "ui/DialogFileChooser.h"
#include "ui/Program.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace brisvale::test {

// Makes the window the active one, as a player's click on it would, and waits until the
// application has taken it as such (activation comes through the window system's events; a
// closing dialog of the window's still counts as the window's own activity there, so it is the
// application's active window that the shortcuts and keys go by).
inline void Activate(QWidget* window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }))
        << window->objectName().toStdString() << " did not become the active window";
}

enum class EBoxes { Fake, Real };   // message and error boxes
enum class EDialogs { Fake, Real }; // file dialogs

// The program's own error box, made before the guard that may show its errors there.
struct TRealErrorBox {
    TErrorBox RealErrors;
};

// The program on the fake services and window fakes. Its boxes' and dialogs' real counterparts are
// made beside them, for a test that asks for them.
struct TTestProgram : TFakeServices, TRealErrorBox, TWindowFakes {
    explicit TTestProgram(EBoxes boxes = EBoxes::Fake, EDialogs dialogs = EDialogs::Fake)
        : TWindowFakes(boxes == EBoxes::Real ? &RealErrors : nullptr),
          Program(Dependencies(
              Services(boxes == EBoxes::Real ? static_cast<IMessageBox&>(RealMessages) : Messages),
              dialogs == EDialogs::Real ? static_cast<IFileChooser&>(RealFiles) : Files))
    {}

    // Starts the program; the victory-condition dialog is answered by pressing that button of its
    // own (a name or a caption).
    bool StartFromDialog(const QString& dialogButton)
    {
        Script.Then([dialogButton](QWidget* form2) { ClickButton(form2, dialogButton); });
        return Activated(Program.Start());
    }
    // The main window once it is on the screen gets the keyboard, as a desktop gives it to the
    // window that asks for it (offscreen, only when events are processed).
    bool Activated(bool started)
    {
        if (started) {
            Activate(&Form1());
            QCoreApplication::processEvents();
        }
        return started;
    }

    TForm1& Form1() { return Program.Form1(); }
    const TGameState& State() { return Form1().Game().State(); }

    template <typename T = QWidget>
    T* Control(const char* name)
    {
        auto* control = Form1().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QString Text(const char* label) { return Control<QLabel>(label)->text(); }
    QString GaugeText(const char* gauge) { return Control<TGauge>(gauge)->text(); }
    // A click on a button of the main window.
    void ClickInMainWindow(const char* button)
    {
        QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    }
    // A key pressed in the main window. It is made the active window first, as a player's click
    // on it would (offscreen, no window manager gives it back when a dialog closes); once the end
    // has closed it, it can be active no more, and the key goes to it all the same.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (Form1().isVisible()) {
            Activate(&Form1());
        }
        QTest::keyClick(&Form1(), static_cast<Qt::Key>(key), modifiers);
    }
    // Puts a game in place as a load would.
    void Restore(void (*edit)(TGameState&)) { Form1().Game().Restore(Edited(State(), edit)); }

    TModalMessageBox RealMessages{Shutdown};
    TDialogFileChooser RealFiles{Shutdown};
    TModalScript Script;
    TScratchFolder Folder;
    TProgram Program;
};

// A test on a game under way: the program started, its dialog answered with the first condition
// (money), on fake boxes and dialogs unless the suite asks for the real ones.
template <class TBase = ::testing::Test, EBoxes Boxes = EBoxes::Fake,
          EDialogs Dialogs = EDialogs::Fake>
struct TGameUnderWay : TBase {
    void SetUp() override { ASSERT_TRUE(p.StartFromDialog("Button1")); }

    TTestProgram p{Boxes, Dialogs};
};

} // namespace brisvale::test
