#pragma once

// The tab list's switch between the current project's tabs and every tab
// of the window: two equal segments on a faint rounded track. Every tap
// reports its segment's mode, also a tap on the selected one.

#include <functional>
#include <vector>

#include <QtWidgets/QWidget>

#include "terminal/sidebar/TerminalSidebarViewModel.h"

namespace vorlix::ui {

class SidebarBarButton;

class TabFilterToggle final : public QWidget {
 public:
  using Mode = TerminalSidebarViewModel::TabFilterMode;

  TabFilterToggle(Mode mode, std::function<void(Mode)> onSelect, QWidget* parent = nullptr);

  void setMode(Mode mode);
  // In order: "Project", then "All".
  const std::vector<SidebarBarButton*>& segments() const { return segments_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void(Mode)> on_select_;
  std::vector<SidebarBarButton*> segments_;
};

}  // namespace vorlix::ui
