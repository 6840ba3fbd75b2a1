// Building and running the message and error boxes.
#include "Boxes.h"

#include "Shutdown.h"
#include "Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

namespace brisvale {
namespace {

// Shows the box application-modally over the window in front and returns when it is closed.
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

} // namespace

QWidget* DialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

void TModalMessageBox::ShowMessage(const std::string& text)
{
    if (shutdown_.Started()) {
        return;
    }
    ShowStandardBox(QMessageBox::NoIcon, ToQString(text), MessageBoxName);
}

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
