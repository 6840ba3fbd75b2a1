// The one box that both the message box and the error box are: title "Brisvale", a text, one OK.
#pragma once

#include <QMessageBox>
#include <QString>

namespace brisvale {

// Object name of the box, so that a test or a screen reader can tell a message from an error.
inline constexpr char MessageBoxName[] = "MessageBox";
inline constexpr char ErrorBoxName[] = "ErrorBox";

// Shows the box application-modally over the window in front and returns when it is closed.
void ShowStandardBox(QMessageBox::Icon icon, const QString& text, const char* objectName);

} // namespace brisvale
