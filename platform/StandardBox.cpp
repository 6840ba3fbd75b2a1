// Building and running the standard box.
#include "StandardBox.h"

#include "ApplicationTitle.h"
#include "DialogParent.h"

#include <QAbstractButton>
#include <QIcon>

namespace brisvale {

void ShowStandardBox(QMessageBox::Icon icon, const QString& text, const char* objectName)
{
    QMessageBox box(icon, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok, DialogParent());
    box.setObjectName(QString::fromLatin1(objectName));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK")); // the same word in every language
    ok->setIcon(QIcon());              // a plain button, whatever the style puts on dialog buttons
    box.exec();
}

} // namespace brisvale
