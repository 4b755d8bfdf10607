#pragma once

// The row at the top of a window's right sidebar: the strip of the strip
// tabs, the More menu of the others with the chat and task counts, the
// dictation button when one is registered, and the button that hides the
// sidebar. It shows the sidebar's shown tab, changes it only by selecting a
// tab, and hides the sidebar only through its window's actions.

#include <functional>
#include <optional>
#include <string_view>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "terminal/sidebar/RightSidebarHeaderModel.h"
#include "terminal/sidebar/RightSidebarViewModel.h"
#include "ui/terminal/sidebar/RightSidebarViewRegistry.h"
#include "ui/terminal/sidebar/SidebarSegmentedStrip.h"

class QMenu;
class QToolButton;

namespace vorlix::ui {

class RightSidebarHeader final : public QWidget {
 public:
  // Sends an action, by selector, to the sidebar's window, with no sender.
  using ActionDispatch = std::function<void(std::string_view selector)>;
  using Strip = SidebarSegmentedStrip<std::optional<RightSidebarTab>>;

  static constexpr int selectionAnimationMs = 120;

  RightSidebarHeader(RightSidebarViewModel& model, const RightSidebarViewRegistry& views, ActionDispatch dispatch,
                     QWidget* parent = nullptr);

  // What the header shows now.
  const RightSidebarHeaderModel& shown() const { return shown_; }
  Strip& strip() const { return *strip_; }
  QToolButton& moreButton() const { return *more_; }
  QMenu& moreMenu() const { return *menu_; }

 private:
  // Shows the model anew.
  void refresh();
  void fillMenu();
  int count(const Published<int>* source) const { return source != nullptr ? source->get() : 0; }

  RightSidebarViewModel& model_;
  const RightSidebarViewRegistry& views_;
  RightSidebarHeaderModel shown_;
  Strip* strip_;
  QToolButton* more_;
  QMenu* menu_;
  Connection selection_changed_;
  Connection chat_unread_changed_;
  Connection kanban_overdue_changed_;
};

// The window's actions of the sidebar's current host window: its
// controller's, through the actions of a terminal window's controller;
// nothing for another window or none.
RightSidebarHeader::ActionDispatch hostWindowActions(const RightSidebarViewModel& model);

}  // namespace vorlix::ui
