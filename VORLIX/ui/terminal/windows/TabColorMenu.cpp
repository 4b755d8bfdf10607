/*
 * Wraps the colour palette in a widget action, the only kind of menu entry that can hold the
 * swatches.
 */
#include "ui/terminal/windows/TabColorMenu.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidgetAction>

#include "ui/terminal/windows/TabColorMenuView.h"

namespace vorlix::ui {

QMenu* makeTabColorMenu(TerminalTabColor current, std::function<void(TerminalTabColor)> choose, QWidget* parent) {
  auto* const menu = new QMenu(parent);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto* const item = new QWidgetAction(menu);
  // The callback may already have destroyed the menu, and then this pointer is null and close is
  // skipped.
  const QPointer<QMenu> open(menu);
  item->setDefaultWidget(new TabColorMenuView(current, [open, choose = std::move(choose)](TerminalTabColor color) {
    choose(color);
    if (open != nullptr) open->close();
  }));
  menu->addAction(item);
  return menu;
}

}  // namespace vorlix::ui
