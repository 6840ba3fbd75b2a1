// The notice and its accessible role.
#include "SpokenNotice.h"

#include <QAccessibleWidget>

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

TSpokenNotice::TSpokenNotice(QWidget* parent) : QWidget(parent)
{
    QAccessible::installFactory(NoticeAccessible); // once: Qt keeps a factory only once
    setObjectName(QStringLiteral("SpokenNotice"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void TSpokenNotice::Tell(const QString& text)
{
    if (text.isEmpty() || !window()->isVisible()) {
        return;
    }
    // A screen reader reads the name when the notice appears, and reads a visible one no more.
    hide();
    setAccessibleName(text);
    show();
}

} // namespace brisvale
