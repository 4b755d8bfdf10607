#include "ui/app/MenuReadout.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <vector>

#include "ui/app/ControlCommands.h"
#include "ui/app/TestControl.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

// The focused frame's bar, else that of the frame made last.
QMenuBar* activeMenuBar() {
  const WindowFrame* frame = dynamic_cast<const WindowFrame*>(QApplication::activeWindow());
  if (frame == nullptr && !WindowFrame::all().empty()) frame = WindowFrame::all().back();
  return frame != nullptr ? qobject_cast<QMenuBar*>(frame->menuWidget()) : nullptr;
}

// The model's title: the bar doubles "&", which Qt reads as a mnemonic.
std::string titleOf(const QAction& action) {
  return action.text().replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString();
}

Json readMenu(QMenu& menu);

// The tip the item carries itself, empty for none: Qt answers an action
// without one with its title.
std::string ownToolTip(const QAction& action) {
  const QString tip = action.toolTip();
  return tip == QAction(action.text()).toolTip() ? std::string() : tip.toStdString();
}

Json readAction(QAction& action) {
  if (action.isSeparator()) return {{"separator", true}};
  auto* const submenu = action.menu<QMenu*>();
  return {{"title", titleOf(action)},
          {"enabled", action.isEnabled()},
          {"checked", action.isChecked()},
          {"hidden", !action.isVisible()},
          {"shortcut", action.shortcut().toString(QKeySequence::PortableText).toStdString()},
          {"toolTip", ownToolTip(action)},
          {"submenu", submenu != nullptr ? readMenu(*submenu) : Json()}};
}

// As the menu shows when opened, and closed again.
Json readMenu(QMenu& menu) {
  Q_EMIT menu.aboutToShow();
  Json items = Json::array();
  for (QAction* action : menu.actions()) items.push_back(readAction(*action));
  Q_EMIT menu.aboutToHide();
  return items;
}

Json readMenus() {
  QMenuBar* const bar = activeMenuBar();
  if (bar == nullptr) return Json();
  Json menus = Json::array();
  for (QAction* action : bar->actions()) {
    if (auto* const menu = action->menu<QMenu*>())
      menus.push_back({{"title", titleOf(*action)}, {"items", readMenu(*menu)}});
  }
  return menus;
}

QAction* shownActionTitled(const QList<QAction*>& actions, const std::string& title) {
  for (QAction* action : actions) {
    if (!action->isSeparator() && action->isVisible() && titleOf(*action) == title) return action;
  }
  return nullptr;
}

// Opens the menus along the path, reads whether the item may be chosen,
// closes them again and then chooses it, in a click's order.
void chooseMenuItem(const Json& request, TestControl::Reply reply) {
  const auto path = request.find("path");
  if (path == request.end() || !path->is_array() || path->empty()) return reply(failure("bad request"));
  QMenuBar* const bar = activeMenuBar();
  if (bar == nullptr) return reply(failure("no such item"));
  QList<QAction*> actions = bar->actions();
  std::vector<QMenu*> opened;
  QAction* chosen = nullptr;
  for (const Json& title : *path) {
    if (!title.is_string()) return reply(failure("bad request"));
    if (chosen != nullptr) {
      auto* const menu = chosen->menu<QMenu*>();
      chosen = nullptr;
      if (menu == nullptr) break;
      Q_EMIT menu->aboutToShow();
      opened.push_back(menu);
      actions = menu->actions();
    }
    chosen = shownActionTitled(actions, title.get_ref<const std::string&>());
    if (chosen == nullptr) break;
  }
  const bool enabled = chosen != nullptr && chosen->isEnabled();
  for (auto menu = opened.rbegin(); menu != opened.rend(); ++menu) Q_EMIT(*menu)->aboutToHide();
  if (chosen == nullptr || chosen->menu<QMenu*>() != nullptr) return reply(failure("no such item"));
  if (!enabled) return reply(failure("disabled"));
  chosen->trigger();
  reply({{"ok", true}});
}

}  // namespace

void addMenuReadout() {
  TestControl::addStateProvider("menus", readMenus);
  TestControl::addCommand("menu", chooseMenuItem);
}

}  // namespace vorlix::ui
