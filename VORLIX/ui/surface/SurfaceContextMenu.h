#pragma once

// The pane's context menu as a QMenu: its items in their order, each
// sending its action to the pane, and what the open one shows.

#include <QtWidgets/QMenu>
#include <memory>
#include <string>
#include <vector>

#include "bridge/SurfaceCommands.h"

namespace vorlix {
class SurfaceViewModel;
}

namespace vorlix::ui {

// The menu holds the pane weakly: an item chosen after the pane went does
// nothing.
QMenu* makeSurfaceContextMenu(const std::shared_ptr<SurfaceViewModel>& pane, const std::vector<SurfaceMenuItem>& items,
                              QWidget* parent);

// Shows it at `position` (global) without waiting, as the open context
// menu until it closes, when it goes.
void popUpContextMenu(QMenu* menu, const QPoint& position);

struct ShownMenuItem {
  std::string title;
  bool enabled = true;

  friend bool operator==(const ShownMenuItem&, const ShownMenuItem&) = default;
};

// The items of the open context menu, separators left out; none while no
// context menu is open.
std::vector<ShownMenuItem> openContextMenuItems();

}  // namespace vorlix::ui
