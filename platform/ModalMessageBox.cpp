// Showing one message and waiting for its OK.
#include "ModalMessageBox.h"

#include "Shutdown.h"
#include "StandardBox.h"
#include "Text.h"

namespace brisvale {

void TModalMessageBox::ShowMessage(const std::string& text)
{
    if (shutdown_.Started()) {
        return;
    }
    ShowStandardBox(QMessageBox::NoIcon, ToQString(text), MessageBoxName);
}

} // namespace brisvale
