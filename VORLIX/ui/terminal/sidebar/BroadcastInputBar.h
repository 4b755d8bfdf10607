#pragma once

// The bar that switches broadcast input of the window's splits: its
// symbol, text, fill and colour follow the state it is given; every tap
// asks for a switch, and the bar shows whatever state comes next. In a
// narrow column its text is cut with an ellipsis, and the tooltip then
// carries it whole.

#include <functional>

#include "ui/terminal/sidebar/SidebarBarButton.h"

class QLabel;

namespace vorlix::ui {

class ElidedLabel;

class BroadcastInputBar final : public SidebarBarButton {
 public:
  BroadcastInputBar(bool isOn, std::function<void()> toggle, QWidget* parent = nullptr);

  void setOn(bool isOn);
  bool isOn() const { return on_; }
  QString symbol() const;
  QString title() const;
  const ElidedLabel& titleLabel() const { return *title_; }

 protected:
  bool event(QEvent* event) override;

 private:
  bool on_ = false;
  QLabel* symbol_ = nullptr;
  ElidedLabel* title_ = nullptr;
};

}  // namespace vorlix::ui
