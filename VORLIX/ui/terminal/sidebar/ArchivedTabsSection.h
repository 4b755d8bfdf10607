#pragma once

// The archived tabs below the tab rows: an "ARCHIVED" header over one row
// per entry. A row restores its tab; its close button, shown while the
// pointer is over it, deletes the entry, as its menu's "Delete" does.

#include <functional>
#include <vector>

#include <QtWidgets/QWidget>

#include "base/UUID.h"
#include "terminal/tabs/ArchiveStore.h"
#include "ui/terminal/sidebar/SidebarBarButton.h"

class QMenu;

namespace vorlix::ui {

class RowCloseButton;

class ArchivedTabRow final : public SidebarBarButton {
 public:
  ArchivedTabRow(const ArchivedTab& entry, std::function<void()> onRestore, std::function<void()> onDelete,
                 QWidget* parent = nullptr);

  RowCloseButton* closeButton() const { return close_; }
  // The context menu as it opens now, owned by the caller.
  QMenu* makeContextMenu();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::function<void()> on_restore_;
  std::function<void()> on_delete_;
  RowCloseButton* close_ = nullptr;
};

class ArchivedTabsSection final : public QWidget {
 public:
  using EntryAction = std::function<void(const UUID&)>;

  ArchivedTabsSection(const std::vector<ArchivedTab>& archives, EntryAction onRestore, EntryAction onDelete,
                      QWidget* parent = nullptr);

  const std::vector<ArchivedTabRow*>& rows() const { return rows_; }

 private:
  std::vector<ArchivedTabRow*> rows_;
};

}  // namespace vorlix::ui
