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

void describe(QAction* action, const MenuItem& item) {
  action->setObjectName(QString::fromStdString(item.identifier.value_or("")));
  if (item.action) action->setData(QString::fromStdString(*item.action));
  if (item.keyEquivalent) action->setShortcut(keySequenceFor(*item.keyEquivalent));
  // Qt has no mixed mark: such an item is shown checkable and unchecked.
  action->setCheckable(item.state != MenuItemState::off);
  action->setChecked(item.state == MenuItemState::on);
  action->setEnabled(item.enabled);
}

// The action standing for `item` in `container` (a menu or a menu bar).
template <typename Container>
QAction* addItem(Container* container, const MenuItem& item, const MenuItemValidator& validate) {
  if (!item.submenu) return container->addAction(plainTitle(item.title));
  QMenu* submenu = container->addMenu(plainTitle(item.title));
  buildMenu(*item.submenu, submenu, validate);
  return submenu->menuAction();
}

}  // namespace

void buildMenuBar(const Menu& menu, QMenuBar* bar, const MenuItemValidator& validate) {
  for (const MenuItem& item : menu.items) describe(addItem(bar, item, validate), item);
}

void buildMenu(const Menu& menu, QMenu* qmenu, const MenuItemValidator& validate) {
  std::vector<std::pair<QPointer<QAction>, MenuItem>> shown;
  for (const MenuItem& item : menu.items) {
    QAction* action = addItem(qmenu, item, validate);
    describe(action, item);
    shown.emplace_back(action, item);
  }
  if (!validate) return;
  QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [shown = std::move(shown), validate] {
    for (const auto& [action, item] : shown) {
      if (action) action->setEnabled(item.enabled && validate(item));
    }
  });
}

}  // namespace vorlix::ui
