#pragma once

// What the tab list shows when the current project has no tab in the
// window: a line saying so over a New Tab button.

#include <functional>

#include <QtWidgets/QWidget>

namespace vorlix::ui {

class SidebarBarButton;

class EmptyProjectTabsPlaceholder final : public QWidget {
 public:
  explicit EmptyProjectTabsPlaceholder(std::function<void()> onNewTab, QWidget* parent = nullptr);

  SidebarBarButton& newTabButton() const { return *new_tab_; }

 private:
  SidebarBarButton* new_tab_;
};

}  // namespace vorlix::ui
