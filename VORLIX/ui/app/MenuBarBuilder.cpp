#include "ui/app/MenuBarBuilder.h"

#include <QtGui/QAction>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <memory>
#include <vector>

#include "ui/kit/KeySequence.h"
#include "ui/kit/MenuBuilder.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

// The bar of one window. The builders make one action per item, in the
// items' order, so an action and its item are found by their places.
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
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
  }

  void rebuild() {
    rebuild_pending_ = false;
    auto* const bar = new QMenuBar;
    Menu& root = menu_.root();
    buildMenuBar(root, bar);
    bindItems(bar->actions(), root);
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
    if (menu.items != before) return rebuildMenu(qmenu, menu);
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
