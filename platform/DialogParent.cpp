// The parent of a box or dialog that is about to open.
#include "DialogParent.h"

#include <QApplication>

namespace brisvale {

QWidget* DialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

} // namespace brisvale
