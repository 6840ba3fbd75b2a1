// A menu item's accessible interface, in the place of Qt's own for the items with a shortcut.
#include "MenuItems.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWindow>

namespace brisvale {
namespace {

// Once installed, MenuItemAccessible is asked by Qt for an object's accessible interface. For an
// action with a shortcut it finds the containing menu through MenuOf and returns an interface that
// reads the action and menu afresh on each call, so a changed text or state shows at the next
// read. A null answer leaves the object to Qt's other factories. Presses from a screen reader come
// back through doAction.
QMenu* MenuOf(QAction* action)
{
    // The first menu that lists the action wins, so an action in two menus is reported in one;
    // toolbars and a menu titled by this action are passed over.
    for (QObject* owner : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner);
            menu != nullptr && menu->menuAction() != action) {
            return menu;
        }
    }
    return nullptr;
}

// What Qt's own menu item says, but for the shortcut's form.
class TMenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TMenuItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

    bool isValid() const override { return action_ != nullptr && menu_ != nullptr; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_->windowHandle(); }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(menu_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        switch (type) {
        case QAccessible::Name:
            return QString(action_->text()).remove(QLatin1Char('&'));
        case QAccessible::Accelerator:
            return action_->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !action_->isVisible() || !menu_->isVisible();
        state.offscreen = state.invisible;
        state.focusable = true;
        // Only the highlighted entry of an open menu counts as focused; a closed menu reports
        // none, even if it still has an active action.
        state.focused = menu_->isVisible() && menu_->activeAction() == action_;
        state.selectable = true;
        state.selected = state.focused;
        state.disabled = !action_->isEnabled();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        return state;
    }
    QRect rect() const override
    {
        // actionGeometry is relative to the menu, while accessibility wants screen coordinates.
        const QRect place = menu_->actionGeometry(action_);
        return QRect(menu_->mapToGlobal(place.topLeft()), place.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast moves the pointer to the second base; a plain `this` turned into void* would
        // point at the wrong one.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        return action_->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        // Enabled is checked again, as the item may have been disabled since actionNames was read.
        if (name == pressAction() && action_->isEnabled()) {
            menu_->setActiveAction(action_);
            action_->activate(QAction::Trigger);
            menu_->hide();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override
    {
        // No mnemonic, the whole sequence, the shortcut: the bridge joins them with ";".
        const QString shortcut = text(QAccessible::Accelerator);
        // "Ctrl+N" gives an empty string and "Ctrl+N" twice, joined as ";Ctrl+N;Ctrl+N".
        return shortcut.isEmpty() ? QStringList{} : QStringList{QString(), shortcut, shortcut};
    }

private:
    // Both turn null when their object is destroyed, and isValid() then fails; the other methods
    // use them unchecked, so they need isValid() to hold.
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

QAccessibleInterface* MenuItemAccessible(const QString& className, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    // The null test must precede the calls on action. Separators, items without a shortcut and
    // submenu titles keep Qt's own interface.
    if (className != QLatin1String("QAction") || action == nullptr || action->isSeparator() ||
        action->shortcut().isEmpty() || action->menu() != nullptr) {
        return nullptr;
    }
    QMenu* menu = MenuOf(action);
    // Qt takes ownership of the new interface.
    return menu == nullptr ? nullptr : new TMenuItemAccessible(action, menu);
}

} // namespace

void SpeakMenuShortcuts()
{
    QAccessible::installFactory(MenuItemAccessible); // once: Qt keeps a factory only once
}

} // namespace brisvale
