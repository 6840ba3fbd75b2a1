// Building and running the standard box.
#include "StandardBox.h"

#include "ApplicationTitle.h"
#include "DialogParent.h"

#include <QPushButton>

namespace brisvale {

void ShowStandardBox(QMessageBox::Icon icon, const QString& text, const char* objectName)
{
    QMessageBox box(icon, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok, DialogParent());
    box.setObjectName(QString::fromLatin1(objectName));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK")); // the same word in every language
    box.exec();
}

} // namespace brisvale
