/*
 * Walks the menu model and makes one Qt action per item, descending into submenus. For each item a
 * check is made, the action is brought to the item's state by updateAction, and the caller's
 * callback is told of both. A menu built with a validator keeps its checks and runs them each time
 * it is about to show, so enabling follows the validator's current answer.
 */
#include "ui/kit/MenuBuilder.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <utility>
#include <vector>

#include "ui/kit/KeySequence.h"

namespace vorlix::ui {

namespace {

// Qt reads "&" as a mnemonic mark; the model's titles are plain text.
QString plainTitle(const std::string& title) {
  return QString::fromStdString(title).replace(u'&', QStringLiteral("&&"));
}

// The checks hold copies, so they can outlive the model, and they use the enabled value the item
// had when the menu was built. A disabled item is refused before the validator is asked.
MenuItemCheck checkOf(const MenuItem& item, const MenuItemValidator& validate) {
  if (!validate) return [enabled = item.enabled] { return enabled; };
  return [item, validate] { return item.enabled && validate(item); };
}

// The action standing for `item` in `container` (a menu or a menu bar).
template <typename Container>
QAction* addItem(Container* container, const MenuItem& item, const MenuItemValidator& validate,
                 const MenuActionAdded& added, const MenuItemCheck& check) {
  QAction* action = nullptr;
  if (item.separator) {
    action = container->addSeparator();
  } else if (item.submenu) {
    QMenu* submenu = container->addMenu(plainTitle(item.title));
    // The submenu is filled before its own action is reported, so the callback hears of the
    // children first.
    buildMenu(*item.submenu, submenu, validate, added);
    action = submenu->menuAction();
  } else {
    action = container->addAction(plainTitle(item.title));
  }
  updateAction(*action, item);
  if (added) added(*action, item, check);
  return action;
}

}  // namespace

// Absent values are written as empty ones, so a repeated call also clears a shortcut, action name
// or identifier the item no longer has.
void updateAction(QAction& action, const MenuItem& item) {
  if (!item.separator) action.setText(plainTitle(item.title));
  action.setObjectName(QString::fromStdString(item.identifier.value_or("")));
  action.setData(item.action ? QVariant(QString::fromStdString(*item.action)) : QVariant());
  action.setShortcut(item.keyEquivalent ? keySequenceFor(*item.keyEquivalent) : QKeySequence());
  // Qt has no mixed mark: such an item is shown checkable and unchecked.
  action.setCheckable(item.state != MenuItemState::off);
  action.setChecked(item.state == MenuItemState::on);
  action.setEnabled(item.enabled);
  action.setVisible(!item.hidden);
  action.setToolTip(QString::fromStdString(item.toolTip));
}

// The bar itself runs no checks; those of its direct items reach only the callback.
void buildMenuBar(const Menu& menu, QMenuBar* bar, const MenuItemValidator& validate, const MenuActionAdded& added) {
  for (const std::shared_ptr<MenuItem>& item : menu.items) {
    addItem(bar, *item, validate, added, checkOf(*item, validate));
  }
}

void buildMenu(const Menu& menu, QMenu* qmenu, const MenuItemValidator& validate, const MenuActionAdded& added) {
  // Only an item with a tip of its own shows one.
  qmenu->setToolTipsVisible(true);
  // The guarded pointers become null when an action is deleted, and the handler then skips it.
  std::vector<std::pair<QPointer<QAction>, MenuItemCheck>> shown;
  for (const std::shared_ptr<MenuItem>& item : menu.items) {
    MenuItemCheck check = checkOf(*item, validate);
    QAction* action = addItem(qmenu, *item, validate, added, check);
    shown.emplace_back(action, std::move(check));
  }
  // Without a validator the checks return a fixed value, so there is nothing to refresh.
  if (!validate) return;
  // Runs for separators and submenu parents too. With the menu as context, the connection ends
  // when the menu does.
  QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [shown = std::move(shown)] {
    for (const auto& [action, check] : shown) {
      if (action) action->setEnabled(check());
    }
  });
}

}  // namespace vorlix::ui
