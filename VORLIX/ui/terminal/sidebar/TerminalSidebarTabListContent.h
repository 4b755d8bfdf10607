#pragma once

// The scrolling content of the left sidebar's tab list: the bars and
// sections around one row per displayed tab, in the order and under the
// conditions of the list's items, each bound to the sidebar's model. Rows
// are kept per tab and moved when the tabs reorder; a row's face is made
// again only when what it shows changes. The drag state, the scroll holder
// and the picker flag are the column's. Main thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QPointer>
#include <QtWidgets/QScrollArea>

#include "base/Connection.h"
#include "base/MainQueue.h"
#include "base/WindowId.h"
#include "terminal/sidebar/TabDragController.h"
#include "terminal/sidebar/TabDragState.h"
#include "terminal/sidebar/TabListItems.h"
#include "terminal/sidebar/TabRowDropDelegate.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "ui/terminal/sidebar/TerminalSidebarTabRow.h"

class QDialog;
class QParallelAnimationGroup;
class QVBoxLayout;

namespace vorlix {
class AccessibilityTheme;
class MotionPreferences;
}  // namespace vorlix

namespace vorlix::ui {

class ArchivedTabsSection;
class BroadcastInputBar;
class CloseTabsMenuBar;
class CloseTabsPickerSheet;
class EmptyProjectTabsPlaceholder;
class PinnedTabsSection;
class TabFilterToggle;
class TabListEndZone;
class TabRowDropArea;
struct NSScrollViewHolder;

// What one shown list keeps beyond the model: made fresh with each column.
struct [[gnu::visibility("hidden")]] TabListColumnState {
  TabDragState dragState;
  std::shared_ptr<NSScrollViewHolder> scrollHolder;
  bool showCloseTabsPicker = false;

  explicit TabListColumnState(NotificationCenter& center = NotificationCenter::shared());
};

// The shared objects the list reads: tests give their own.
struct TabListServices {
  // None for each: the shared one.
  AccessibilityTheme* theme = nullptr;
  MotionPreferences* motion = nullptr;
  TabDragController* dragController = nullptr;
  MainQueue* queue = nullptr;
  // The rows' parts read these; none: the shared ones.
  std::optional<TabRowServices> rows = {};
};

class [[gnu::visibility("hidden")]] TerminalSidebarTabListContent final : public QScrollArea {
 public:
  static constexpr int itemSpacing = 6;
  static constexpr int sidePadding = 10;
  static constexpr int topPadding = 10;
  static constexpr int listAnimationMs = 180;

  // The worktree selector of the current project, once that part of the
  // application registers it; none: the list has no selector.
  using WorkspaceSelectorMaker = std::function<QWidget*(TerminalSidebarViewModel&)>;
  static void installWorkspaceSelectorMaker(WorkspaceSelectorMaker maker);

  using Services = TabListServices;

  TerminalSidebarTabListContent(std::shared_ptr<TerminalSidebarViewModel> model, TabListColumnState& state,
                                Services services = {}, QWidget* parent = nullptr);
  ~TerminalSidebarTabListContent() override;

  TerminalSidebarViewModel& viewModel() const { return *model_; }
  // What the stack shows now, top to bottom.
  const std::vector<TabListItem>& items() const { return items_; }
  // The displayed tab's row slot, with its drop target and drag source.
  TabRowDropArea* rowSlot(WindowId tab) const;
  TerminalSidebarTabRow* row(WindowId tab) const;
  TabListEndZone* endZone() const { return end_zone_; }
  CloseTabsMenuBar* closeTabsBar() const { return close_tabs_; }
  TabFilterToggle* filterToggle() const { return filter_; }
  BroadcastInputBar* broadcastBar() const { return broadcast_; }
  PinnedTabsSection* pinnedSection() const { return pinned_; }
  EmptyProjectTabsPlaceholder* placeholder() const { return placeholder_; }
  ArchivedTabsSection* archivedSection() const { return archived_; }
  CloseTabsPickerSheet* picker() const;
  bool isAnimating() const;

  // The close-tabs bar's "Choose & Close…": the picker opens on the page.
  void openCloseTabsPicker();

 private:
  struct RowSlot;
  void refresh();
  void refreshSections(const std::vector<TabListItem>& items);
  void refreshRows();
  void placeItems(const std::vector<TabListItem>& items);
  void animateMoves(const std::map<QWidget*, QPoint>& before);
  // The tab's present tab-group position; none once it left the group.
  std::optional<std::size_t> positionOf(WindowId tab) const;
  HostTabGroup hostTabGroup() const;
  // A row's or the end zone's drop target: a drop moves the tab there.
  TabRowDropDelegate dropTarget(int displayedIndex);
  TerminalSidebarTabRow::Inputs rowInputs(const TerminalSidebarViewModel::DisplayedTab& shown) const;
  TerminalSidebarTabRow* makeRow(WindowId tab, TerminalSidebarTabRow::Inputs inputs);
  void closePicker();
  // Replaced widgets go on a later turn: the one replaced may be running
  // the click that replaced it.
  static void retire(QWidget* widget);

  std::shared_ptr<TerminalSidebarViewModel> model_;
  TabListColumnState& state_;
  Services services_;
  TabRowServices row_services_;
  QWidget* stack_;
  QVBoxLayout* layout_;
  std::vector<TabListItem> items_;
  std::vector<WindowId> shown_ids_;
  std::map<WindowId, std::unique_ptr<RowSlot>> rows_;
  QWidget* probe_ = nullptr;
  QWidget* scroll_up_ = nullptr;
  QWidget* scroll_down_ = nullptr;
  QPointer<QWidget> selector_;
  CloseTabsMenuBar* close_tabs_ = nullptr;
  TabFilterToggle* filter_ = nullptr;
  BroadcastInputBar* broadcast_ = nullptr;
  PinnedTabsSection* pinned_ = nullptr;
  std::vector<TabPinStore::PinEntry> shown_pins_;
  TabListEndZone* end_zone_ = nullptr;
  EmptyProjectTabsPlaceholder* placeholder_ = nullptr;
  ArchivedTabsSection* archived_ = nullptr;
  std::vector<ArchivedTab> shown_archives_;
  QPointer<QDialog> picker_;
  QPointer<QParallelAnimationGroup> animation_;
  std::vector<Connection> follows_;
};

}  // namespace vorlix::ui
