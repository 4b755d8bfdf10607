#pragma once

// A terminal window's left sidebar: the project rail at its leading edge.
// The rail stays when the tab list is collapsed. Entering a tab page makes
// that page the host window of the sidebar's model. Main thread.

#include <memory>

#include <QtWidgets/QWidget>

#include "ui/terminal/sidebar/ProjectRailColumn.h"

namespace vorlix::ui {

class TerminalSidebarView final : public QWidget {
 public:
  explicit TerminalSidebarView(std::shared_ptr<TerminalSidebarViewModel> model,
                               ProjectRailColumn::Services services = {}, QWidget* parent = nullptr);

  TerminalSidebarViewModel& viewModel() const { return *model_; }
  ProjectRailColumn& rail() const { return *rail_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void bindToWindow();

  std::shared_ptr<TerminalSidebarViewModel> model_;
  ProjectRailColumn* rail_;
  PlatformWindow* bound_ = nullptr;
};

}  // namespace vorlix::ui
