// The application that the game's windows run in: opened as the game needs it, with the process's
// environment set for it beforehand, and given the game's look, name and Qt's translations.
#pragma once

#include <memory>

class QApplication;
class QTranslator;

namespace brisvale {

class TOneSizeWindows;

// The application's title: the caption of the main window and of every message and error box.
inline constexpr char ApplicationTitle[] = "Brisvale";

// One for the program, made once its command line has asked to play and living until its windows
// are gone. The desktop file name lets the desktop match the windows to the menu entry and its icon.
// Where no display can be opened, the program ends in the constructor with one line and status 1.
class TApplication {
public:
    TApplication(int argc, char* argv[], const char* desktopFileName);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Once the windows are gone: the status the program ends with (EndHereOnWayland may end it here).
    int Close(int status);

private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<TOneSizeWindows> oneSize_;
    std::unique_ptr<QTranslator> qtTexts_;
};

} // namespace brisvale
