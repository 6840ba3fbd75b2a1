// Qt's messages while the application opens its display, and the end where there is no display.
#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <vector>

class QApplication;

namespace brisvale {

// While the application opens its display, Qt's messages are held back, and finding no display
// ends the program with one line and status 1: Qt would abort with a core dump after advice to
// reinstall (Qt 6.4 and Qt 6.8 both do; the end of our own can go when the oldest Qt we build on
// leaves without a core dump where it finds no display). Once the application is open, the messages
// held pass on to Qt's own handler, as all later ones do, but for the warnings of the runtime folder
// that TNoRuntimeFolderMade keeps Qt from making.
class TStartUpMessages {
public:
    // Before the application opens: from here on, Qt's messages come through this first.
    static void Install();

    // Opens the application, or ends the program with status 1 where there is no display. Qt sees
    // no argument but the program's name: the game's own are read before.
    static std::unique_ptr<QApplication> OpenApplication(char* programName);

private:
    struct THeldMessage {
        QtMsgType Type;
        QByteArray File, Function, Category;
        int Line;
        QString Text;
    };

    // Begins or ends the opening; at its end, the messages held.
    static std::vector<THeldMessage> Opening(bool opening);

    // Qt's threads (its D-Bus connection's among them) may write while the application opens.
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    // The settings that name the display, as the player may check them.
    static QByteArray DisplaysTried();

    // A message handler is a plain function: what it works with can only be static.
    static inline QtMessageHandler qtHandler_ = nullptr;
    static inline std::mutex mutex_;
    static inline bool openingDisplay_ = false;
    static inline std::vector<THeldMessage> held_;
};

} // namespace brisvale
