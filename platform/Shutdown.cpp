// Closing every modal window at the end of the program, the innermost first.
#include "Shutdown.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace brisvale {

void TShutdown::Begin()
{
    started_ = true;
    QWidget* previous = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == previous) {
            break; // a window that will not hide; nothing more can be done with it here
        }
        previous = modal;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            // Returns from its exec() once control is back in its loop.
            dialog->done(QDialog::Rejected);
        } else {
            modal->hide();
        }
    }
}

} // namespace brisvale
