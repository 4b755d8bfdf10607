/*
 * Ties menu actions to the user's keybindings through the MenuShortcutManager. The hook from
 * adder() wraps each action that names a core action in an Item; sync() empties the manager and
 * offers it the live Items again, and performMenuShortcut() looks up a key event there. The
 * QAction owns its Item by way of a child object, while the list here holds weak pointers, so
 * deleted actions drop out by themselves.
 */
#include "ui/surface/MenuShortcutActions.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>

#include <string>
#include <utility>

#include "ui/kit/KeySequence.h"
#include "ui/kit/QtKeyModifiers.h"

namespace vorlix::ui {

// The QPointer turns null when the action is deleted, so an Item that outlives its action does
// nothing and reports itself as disabled.
class MenuShortcutActions::Item : public MenuShortcutItem {
 public:
  Item(QAction& action, std::string actionName, MenuItemCheck check)
      : action_(&action), actionName_(std::move(actionName)), check_(std::move(check)) {}

  const std::string& actionName() const { return actionName_; }

  void setKeyEquivalent(const std::optional<KeyboardShortcut>& shortcut) override {
    if (action_) action_->setShortcut(shortcut ? keySequenceFor(*shortcut) : QKeySequence());
  }

  bool enabledAfterValidation() override {
    // An action removed from its menu can still exist; having no associated object, it must not
    // react to keys.
    if (!action_ || action_->associatedObjects().isEmpty()) return false;
    // The check runs at the key press, since the enabled state may date from the last time it was
    // evaluated.
    action_->setEnabled(check_());
    return action_->isEnabled();
  }

  void trigger() override {
    if (action_) action_->trigger();
  }

 private:
  QPointer<QAction> action_;
  std::string actionName_;
  MenuItemCheck check_;
};

namespace {

// Holds an action's item for as long as the action lives, so that the
// manager's reference to it ends with the action.
class ItemOwner : public QObject {
 public:
  ItemOwner(QAction& action, std::shared_ptr<MenuShortcutActions::Item> item)
      : QObject(&action), item_(std::move(item)) {}

 private:
  std::shared_ptr<MenuShortcutActions::Item> item_;
};

}  // namespace

MenuActionAdded MenuShortcutActions::adder() {
  // The hook captures this, so it must not be called after this object is gone.
  return [this](QAction& action, const MenuItem& item, const MenuItemCheck& check) { add(action, item, check); };
}

void MenuShortcutActions::add(QAction& action, const MenuItem& item, const MenuItemCheck& check) {
  if (!item.action) return;
  auto shared = std::make_shared<Item>(action, *item.action, check);
  items_.push_back(shared);
  // Not leaked: the action is its QObject parent and deletes it.
  new ItemOwner(action, std::move(shared));
}

void MenuShortcutActions::sync(const Config& config) {
  // Old bindings go first, or a key from the last configuration would still find its item. Expired
  // entries are erased before the loop, so lock() there yields an item.
  manager_.removeAll();
  std::erase_if(items_, [](const std::weak_ptr<Item>& item) { return item.expired(); });
  for (const std::weak_ptr<Item>& weak : items_) {
    const std::shared_ptr<Item> item = weak.lock();
    // Without a binding, the shortcut from the model or the last sync would stay visible.
    if (!manager_.syncMenuShortcut(config, item->actionName(), item)) item->setKeyEquivalent(std::nullopt);
  }
}

bool performMenuShortcut(MenuShortcutManager& manager, const QKeyEvent& event) {
  const std::optional<KeyEquivalent> key = keyEquivalentFor(static_cast<Qt::Key>(event.key()));
  if (!key) return false;
  return manager.performMenuShortcut(key->character(), keyModifiers(event.modifiers()));
}

}  // namespace vorlix::ui
