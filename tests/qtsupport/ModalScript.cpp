// Watching for modal windows as they are shown, and running the script's next action in them.
#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace brisvale::test {

TModalScript::TModalScript()
{
    // A filter on the application object sees the events of every widget in its thread, so a
    // script has to exist before the command that opens the windows runs.
    qApp->installEventFilter(this);
}

TModalScript::~TModalScript()
{
    qApp->removeEventFilter(this);
    EXPECT_TRUE(actions_.empty()) << actions_.size() << " modal window(s) never opened";
}

TModalScript& TModalScript::Then(TAction action)
{
    actions_.push_back(std::move(action));
    return *this;
}

bool TModalScript::eventFilter(QObject* watched, QEvent* event)
{
    // Child widgets get Show events too; the widget check also makes the cast below valid.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) {
        return false;
    }
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal()) {
        return false;
    }
    auto* box = qobject_cast<QMessageBox*>(window);
    // A box titled "Save" with the text "Disk full" is recorded as "Save: Disk full", any other
    // window by its title alone.
    Opened << (box != nullptr ? window->windowTitle() + QStringLiteral(": ") + box->text()
                              : window->windowTitle());
    QPointer<QWidget> guard(window);
    TAction action;
    // The action is taken when the window is shown, not when the timer fires, so a further window
    // opened by that action gets the next one. With none left, the action stays empty, which marks
    // the window as unexpected.
    if (!actions_.empty()) {
        action = std::move(actions_.front());
        actions_.pop_front();
    }
    // Queued, so that it runs once the window's own loop is running.
    QTimer::singleShot(0, this, [guard, action = std::move(action), title = Opened.back()] {
        // A window gone or hidden by now has still used up its action.
        if (guard == nullptr || !guard->isVisible()) {
            return;
        }
        if (!action) {
            ADD_FAILURE() << "unexpected modal window: " << title.toStdString();
            // Closing the window ends its loop, so the test fails instead of hanging.
            if (auto* dialog = qobject_cast<QDialog*>(guard.data())) {
                dialog->done(QDialog::Rejected);
            } else {
                guard->hide();
            }
            return;
        }
        action(guard);
    });
    return false;
}

void ClickButton(QWidget* window, const QString& nameOrCaption)
{
    // The search covers nested children and clicks only the first match; a caption must include
    // any "&" of its shortcut.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->objectName() == nameOrCaption || button->text() == nameOrCaption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << nameOrCaption.toStdString() << " in "
                  << window->windowTitle().toStdString();
}

TModalScript::TAction TypeFileName(const QString& name)
{
    return [name](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A failure here leaves only this action, with the dialog still open.
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

QString BoxText(QWidget* box)
{
    auto* messageBox = qobject_cast<QMessageBox*>(box);
    return messageBox != nullptr ? messageBox->text() : QString();
}

} // namespace brisvale::test
