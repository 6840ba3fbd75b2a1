// Holding Qt's messages while the display opens, and leaving with one line where none does.
#include "StartUpMessages.h"

#include "RuntimeFolder.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace brisvale {

// Holds Qt's messages in a static list while the QApplication is constructed, then replays them in
// order through the handler that was installed before. Install has to run before OpenApplication,
// since the replay calls qtHandler_. Handle, called on whichever thread logs, shares the list and
// the flag with OpenApplication under one mutex.
void TStartUpMessages::Install()
{
    qtHandler_ = qInstallMessageHandler(&Handle);
}

std::unique_ptr<QApplication> TStartUpMessages::OpenApplication(char* programName)
{
    // Qt keeps a reference to the count: both live as long as the program.
    static int count = 1;
    static char* arguments[] = {programName, nullptr};
    Opening(true);
    std::unique_ptr<QApplication> application;
    {
        const TNoRuntimeFolderMade noRuntimeFolder;
        application = std::make_unique<QApplication>(count, arguments);
    }
    for (const THeldMessage& message : Opening(false)) {
        if (TNoRuntimeFolderMade::IsWarningOfIt(message.Text)) {
            continue;
        }
        const QMessageLogContext context(message.File.constData(), message.Line,
                                         message.Function.constData(),
                                         message.Category.constData());
        qtHandler_(message.Type, context, message.Text);
    }
    return application;
}

std::vector<TStartUpMessages::THeldMessage> TStartUpMessages::Opening(bool opening)
{
    const std::lock_guard lock(mutex_);
    openingDisplay_ = opening;
    // Leaves the list empty and gives its messages to the caller, who replays them without the
    // lock.
    return std::exchange(held_, {});
}

void TStartUpMessages::Handle(QtMsgType type, const QMessageLogContext& context,
                              const QString& text)
{
    {
        const std::lock_guard lock(mutex_);
        if (openingDisplay_ && type == QtFatalMsg) {
            std::fprintf(stderr, "brisvale: no display could be opened (%s)\n",
                         DisplaysTried().constData());
            // Runs no destructors or exit handlers, as the application is only half built here.
            std::_Exit(1);
        }
        if (openingDisplay_) {
            // The context's pointers need not outlive this call, so the byte arrays copy their
            // text.
            held_.push_back(
                {type, context.file, context.function, context.category, context.line, text});
            return;
        }
    }
    // Called once the lock is released, so that slow output on one thread does not hold up the
    // others.
    qtHandler_(type, context, text);
}

QByteArray TStartUpMessages::DisplaysTried()
{
    QByteArray tried;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty() && name[0] == 'Q') {
            continue; // Qt's default platform
        }
        if (!tried.isEmpty()) {
            tried += ", ";
        }
        tried += name;
        // With DISPLAY unset and WAYLAND_DISPLAY at wayland-0 this gives "DISPLAY not set,
        // WAYLAND_DISPLAY=wayland-0"; a variable set to nothing reads as not set too.
        tried += value.isEmpty() ? QByteArray(" not set") : "=" + value;
    }
    return tried;
}

} // namespace brisvale
