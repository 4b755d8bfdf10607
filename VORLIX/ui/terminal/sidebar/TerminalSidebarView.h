#pragma once

// A terminal window's left sidebar: the project rail at its leading edge
// and, while the sidebar is not collapsed, the tab-list column beside it;
// collapsed, it is the rail alone; out of sight (its tab behind another,
// its window hidden) it is the rail alone too, but for the one whose tab
// was shown last. The column is made each time it appears. Entering a tab page makes that page the host window of the
// sidebar's model. Main thread.

#include <memory>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "ui/terminal/sidebar/ProjectRailColumn.h"
#include "ui/terminal/sidebar/TerminalSidebarTabListColumn.h"

namespace vorlix::ui {

class TerminalSidebarView final : public QWidget {
 public:
  explicit TerminalSidebarView(std::shared_ptr<TerminalSidebarViewModel> model,
                               ProjectRailColumn::Services services = {}, QWidget* parent = nullptr,
                               TerminalSidebarTabListContent::Services listServices = {});

  TerminalSidebarViewModel& viewModel() const { return *model_; }
  ProjectRailColumn& rail() const { return *rail_; }
  // None while collapsed.
  TerminalSidebarTabListColumn* tabListColumn() const;

 protected:
  bool event(QEvent* event) override;

 private:
  void bindToWindow();
  void followCollapse();
  bool holdsPageFocus(const QWidget& part) const;

  std::shared_ptr<TerminalSidebarViewModel> model_;
  ProjectRailColumn* rail_;
  TerminalSidebarTabListContent::Services list_services_;
  // Held as a plain widget: the column's type is hidden.
  QWidget* column_ = nullptr;
  // Its tab behind the selected one (or its window hidden): the list goes
  // until it shows again.
  bool out_of_sight_ = false;
  bool list_held_focus_ = false;
  PlatformWindow* bound_ = nullptr;
  Connection collapsed_;
};

}  // namespace vorlix::ui
