/*
 * Turns a project's menu model into Qt actions, walking the entries in order and calling itself
 * for each submenu. The caller's callbacks go into the model, and what comes back as an entry's
 * closure is run when its action is triggered.
 */
#include "ui/terminal/sidebar/ProjectActionsMenu.h"

#include <QtWidgets/QMenu>

#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {

// Appends without clearing, so filling the same menu twice doubles its entries.
void fillProjectActionsMenu(QMenu& menu, const std::vector<ProjectMenuEntry>& entries) {
  for (const ProjectMenuEntry& entry : entries) {
    const QString title = QString::fromStdString(entry.title);
    switch (entry.kind) {
      case ProjectMenuEntry::Kind::separator: menu.addSeparator(); break;
      case ProjectMenuEntry::Kind::submenu: {
        QMenu* const submenu = menu.addMenu(title);
        submenu->setEnabled(entry.enabled);
        fillProjectActionsMenu(*submenu, entry.items);
        break;
      }
      case ProjectMenuEntry::Kind::item: {
        QAction* const action = menu.addAction(title);
        if (entry.symbol) action->setIcon(symbolIcon(*entry.symbol));
        if (entry.tooltip) {
          action->setToolTip(QString::fromStdString(*entry.tooltip));
          // A QMenu shows no tooltips unless told to, and the setting is per menu, so a submenu
          // gets its own.
          menu.setToolTipsVisible(true);
        }
        action->setEnabled(entry.enabled);
        // Qt has no destructive role; the property lets styles and tests tell.
        action->setProperty("destructive", entry.role == ProjectMenuEntry::Role::destructive);
        // The closure is copied because the entries may be gone by the time the item is triggered.
        if (entry.perform) QObject::connect(action, &QAction::triggered, action, [perform = entry.perform] { perform(); });
        break;
      }
    }
  }
}

QMenu* projectActionsMenu(TerminalProject project, ProjectMenuCallbacks callbacks, QWidget* parent) {
  auto* const menu = new QMenu(parent);
  fillProjectActionsMenu(*menu, ProjectActionsMenuModel::forProject(std::move(project), std::move(callbacks)).entries());
  return menu;
}

}  // namespace vorlix::ui
