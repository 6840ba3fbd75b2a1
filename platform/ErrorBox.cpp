// The error box and the full stop it puts after a message.
#include "ErrorBox.h"

#include "StandardBox.h"
#include "Text.h"

namespace brisvale {

QString ErrorBoxText(const std::string& message)
{
    QString text = ToQString(message);
    if (!text.isEmpty()) {
        // Compared by code point, so that a message ending in a Cyrillic letter gets its stop too.
        const char32_t last = text.toUcs4().back();
        if (last > U'.') {
            text += QLatin1Char('.');
        }
    }
    return text;
}

void TErrorBox::ShowError(const QString& text)
{
    ShowStandardBox(QMessageBox::Critical, text, ErrorBoxName);
}

} // namespace brisvale
