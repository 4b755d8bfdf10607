#pragma once

// The bar that switches broadcast input of the window's splits: its
// symbol, text, fill and colour follow the state it is given; every tap
// asks for a switch, and the bar shows whatever state comes next.

#include <functional>

#include "ui/terminal/sidebar/SidebarBarButton.h"

class QLabel;

namespace vorlix::ui {

class BroadcastInputBar final : public SidebarBarButton {
 public:
  BroadcastInputBar(bool isOn, std::function<void()> toggle, QWidget* parent = nullptr);

  void setOn(bool isOn);
  bool isOn() const { return on_; }
  QString symbol() const;
  QString title() const;

 private:
  bool on_ = false;
  QLabel* symbol_ = nullptr;
  QLabel* title_ = nullptr;
};

}  // namespace vorlix::ui
