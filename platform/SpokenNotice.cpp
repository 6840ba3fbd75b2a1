// The notice, its accessible role, and the wait for boxes and dialogs to close.
#include "SpokenNotice.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <utility>

namespace brisvale {
namespace {

QAccessibleInterface* NoticeAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(TSpokenNotice::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

TSpokenNotice::TSpokenNotice(QWidget* parent, std::function<void()> hearable)
    : QWidget(parent),
      hearable_(std::move(hearable))
{
    QAccessible::installFactory(NoticeAccessible); // once: Qt keeps a factory only once
    setObjectName(QStringLiteral("SpokenNotice"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
    qApp->installEventFilter(this);
}

TSpokenNotice::~TSpokenNotice()
{
    qApp->removeEventFilter(this);
}

bool TSpokenNotice::Hearable() const
{
    return !waiting_ && window()->isVisible() && QApplication::activeModalWidget() == nullptr;
}

void TSpokenNotice::Tell(const QString& text)
{
    if (text.isEmpty() || !Hearable()) {
        return;
    }
    // A screen reader reads the name when the notice appears, and reads a visible one no more.
    hide();
    setAccessibleName(text);
    show();
}

bool TSpokenNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<const QWidget*>(watched);
    if (event->type() == QEvent::Hide && widget->isWindow() && widget->isModal()) {
        // The screen reader speaks the window and its focus once the window has the keyboard
        // again; a notice before that would be cut off by it.
        if (window()->isActiveWindow()) {
            CallBack();
        } else {
            waiting_ = true;
        }
    } else if (event->type() == QEvent::WindowActivate && widget == window() && waiting_) {
        waiting_ = false;
        CallBack();
    }
    return false;
}

void TSpokenNotice::CallBack()
{
    // Queued: the closed box's exec() has returned by then, and the focus has been told of.
    QTimer::singleShot(0, this, [this] {
        if (Hearable()) {
            hearable_();
        }
    });
}

} // namespace brisvale
