#pragma once

// The pinned tabs above the tab rows: a "PINNED" header over one row per
// pin. A row opens its pin; its close button, shown while the pointer is
// over it, and its context menu unpin it.

#include <functional>
#include <vector>

#include <QtWidgets/QWidget>

#include "base/UUID.h"
#include "terminal/tabs/TabPinStore.h"
#include "ui/terminal/sidebar/SidebarBarButton.h"

class QLabel;
class QMenu;

namespace vorlix::ui {

class RowCloseButton;

class PinnedTabRow final : public SidebarBarButton {
 public:
  PinnedTabRow(const TabPinStore::PinEntry& pin, std::size_t index, std::function<void()> onTap,
               std::function<void()> onUnpin, QWidget* parent = nullptr);

  // The shortcut hint; null from the tenth row on.
  QLabel* hint() const { return hint_; }
  RowCloseButton* closeButton() const { return close_; }
  // The context menu as it opens now, owned by the caller.
  QMenu* makeContextMenu();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::function<void()> on_unpin_;
  QLabel* hint_ = nullptr;
  RowCloseButton* close_ = nullptr;
};

class PinnedTabsSection final : public QWidget {
 public:
  using PinAction = std::function<void(const UUID&)>;

  PinnedTabsSection(const std::vector<TabPinStore::PinEntry>& pins, PinAction onTap, PinAction onUnpin,
                    QWidget* parent = nullptr);

  const std::vector<PinnedTabRow*>& rows() const { return rows_; }

 private:
  std::vector<PinnedTabRow*> rows_;
};

}  // namespace vorlix::ui
