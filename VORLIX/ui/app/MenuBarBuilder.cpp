#include "ui/app/MenuBarBuilder.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProxyStyle>
#include <memory>
#include <vector>

#include "ui/kit/KeySequence.h"
#include "ui/kit/MenuBuilder.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

// Alt pressed and released alone would move the focus to the menu bar after
// every look at the shortcut cheatsheet; Alt+letter mnemonics still work.
class NoAltKeyNavigationStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

QStyle* menuBarStyle() {
  static auto* const style = new NoAltKeyNavigationStyle(QApplication::style()->name());
  return style;
}

// The bar of one window. The builders make one action per item, in the
// items' order, so an action and its item are found by their places. A
// change of the model that keeps its items (a check mark, a title) shows
// them in the same bar.
class WindowMenuBar final : public QObject {
 public:
  WindowMenuBar(MainMenu& menu, QMainWindow& window) : QObject(&window), menu_(menu), window_(window) {
    changed_ = menu_.changed.connect([this] { rebuildSoon(); });
    rebuild();
  }

 private:
  // Later, so that an item whose action changed the model is never freed
  // while it is being performed.
  void rebuildSoon() {
    if (rebuild_pending_) return;
    rebuild_pending_ = true;
    QMetaObject::invokeMethod(this, [this] { showModel(); }, Qt::QueuedConnection);
  }

  // The same items keep their actions, shown anew; other items get a new
  // bar.
  void showModel() {
    rebuild_pending_ = false;
    const Menu& root = menu_.root();
    auto* const bar = qobject_cast<QMenuBar*>(window_.menuWidget());
    if (bar == nullptr || shapeOf(root) != shape_) return rebuild();
    showForKeys(bar->actions(), root);
  }

  // The items' and submenus' identities, depth first.
  static std::vector<const void*> shapeOf(const Menu& menu) {
    std::vector<const void*> shape;
    for (const std::shared_ptr<MenuItem>& item : menu.items) {
      shape.push_back(item.get());
      if (!item->submenu) continue;
      shape.push_back(item->submenu.get());
      const std::vector<const void*> inner = shapeOf(*item->submenu);
      shape.insert(shape.end(), inner.begin(), inner.end());
    }
    return shape;
  }

  // Enabled, as every closed menu's items are; an open menu is validated
  // again, as the change may have come while the user looks at it.
  void showForKeys(const QList<QAction*>& actions, const Menu& menu) {
    for (qsizetype index = 0; index < actions.size(); ++index) {
      const std::shared_ptr<MenuItem>& item = menu.items[index];
      updateAction(*actions[index], *item);
      if (item->separator) continue;
      actions[index]->setEnabled(true);
      auto* const qmenu = actions[index]->menu<QMenu*>();
      if (qmenu == nullptr) {
        followHidden(*actions[index], item);
      } else if (qmenu->isVisible()) {
        willShow(*qmenu, *item->submenu);
      } else {
        showForKeys(qmenu->actions(), *item->submenu);
      }
    }
  }

  void rebuild() {
    auto* const bar = new QMenuBar;
    bar->setStyle(menuBarStyle());
    Menu& root = menu_.root();
    buildMenuBar(root, bar);
    bindItems(bar->actions(), root);
    shape_ = shapeOf(root);
    // At once: the old bar's hidden items' shortcuts, on the window, would
    // make the new ones ambiguous until it went.
    QWidget* const old = window_.menuWidget();
    window_.setMenuBar(bar);
    delete old;
    // A child made after its window was shown stays hidden until told.
    bar->show();
  }

  void bindItems(const QList<QAction*>& actions, const Menu& menu) {
    for (qsizetype index = 0; index < actions.size(); ++index) bind(*actions[index], menu.items[index]);
  }

  void bind(QAction& action, const std::shared_ptr<MenuItem>& item) {
    if (item->separator) return;
    action.setShortcutContext(Qt::WindowShortcut);
    if (item->submenu) {
      if (auto* const qmenu = action.menu<QMenu*>()) bindMenu(*qmenu, item->submenu);
      return;
    }
    connect(&action, &QAction::triggered, this,
            [this, shown = QPointer(&action), weak = std::weak_ptr(item)] { perform(shown, weak); });
    followHidden(action, item);
  }

  void bindMenu(QMenu& qmenu, const std::shared_ptr<Menu>& menu) {
    connect(&qmenu, &QMenu::aboutToShow, this, [this, &qmenu, weak = std::weak_ptr(menu)] {
      if (const std::shared_ptr<Menu> shown = weak.lock()) willShow(qmenu, *shown);
    });
    connect(&qmenu, &QMenu::aboutToHide, this, [&qmenu] { enableForKeys(qmenu); });
    bindItems(qmenu.actions(), *menu);
  }

  void willShow(QMenu& qmenu, Menu& menu) {
    const MenuItems before = menu.items;
    menu_.willShow(menu);
    if (menu.items != before) {
      rebuildMenu(qmenu, menu);
      shape_ = shapeOf(menu_.root());
      return;
    }
    const QList<QAction*> actions = qmenu.actions();
    for (qsizetype index = 0; index < actions.size(); ++index) {
      const std::shared_ptr<MenuItem>& item = menu.items[index];
      updateAction(*actions[index], *item);
      if (!item->separator && !item->submenu) followHidden(*actions[index], item);
    }
  }

  // The menu's update hook added or removed items.
  void rebuildMenu(QMenu& qmenu, const Menu& menu) {
    std::vector<QMenu*> submenus;
    for (QAction* action : qmenu.actions()) {
      if (auto* const submenu = action->menu<QMenu*>()) submenus.push_back(submenu);
    }
    qmenu.clear();
    qDeleteAll(submenus);
    buildMenu(menu, &qmenu);
    bindItems(qmenu.actions(), menu);
  }

  // A key equivalent is validated as it is pressed; disabled shows only in
  // the open menu.
  static void enableForKeys(QMenu& qmenu) {
    for (QAction* action : qmenu.actions()) {
      if (!action->isSeparator()) action->setEnabled(true);
    }
  }

  void perform(const QPointer<QAction>& shown, const std::weak_ptr<MenuItem>& weak) {
    const std::shared_ptr<MenuItem> item = weak.lock();
    if (!item) return;
    menu_.trigger(*item);
    // Qt flips a checkable action's mark itself; the model's is the one.
    if (shown) shown->setChecked(item->state == MenuItemState::on);
  }

  // A hidden item's action is not shown, and Qt ignores the shortcut of an
  // action not shown: the window carries one for it.
  void followHidden(QAction& shown, const std::shared_ptr<MenuItem>& item) {
    QAction* key = shown.findChild<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    if (!item->hidden) {
      delete key;
      return;
    }
    if (key == nullptr) {
      key = new QAction(&shown);
      key->setShortcutContext(Qt::WindowShortcut);
      connect(key, &QAction::triggered, this,
              [this, target = QPointer(&shown), weak = std::weak_ptr(item)] { perform(target, weak); });
      window_.addAction(key);
    }
    key->setShortcut(item->keyEquivalent ? keySequenceFor(*item->keyEquivalent) : QKeySequence());
  }

  MainMenu& menu_;
  QMainWindow& window_;
  Connection changed_;
  bool rebuild_pending_ = false;
  // The model's items as the bar shows them.
  std::vector<const void*> shape_;
};

}  // namespace

MenuBarBuilder::MenuBarBuilder(MainMenu& menu) : menu_(menu) {
  for (WindowFrame* frame : WindowFrame::all()) attach(*frame);
  frames_ = WindowFrame::created().connect([this](WindowFrame& frame) { attach(frame); });
}

// The bars stay, inert, on windows that outlive the model.
MenuBarBuilder::~MenuBarBuilder() {
  const std::vector<QObject*> bars = std::move(bars_);
  for (QObject* bar : bars) delete bar;
}

void MenuBarBuilder::attach(QMainWindow& window) {
  QObject* const bar = new WindowMenuBar(menu_, window);
  bars_.push_back(bar);
  QObject::connect(bar, &QObject::destroyed, [this, bar] { std::erase(bars_, bar); });
}

}  // namespace vorlix::ui
