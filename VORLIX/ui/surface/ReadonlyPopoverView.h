#pragma once

// The explanation of a read-only pane in a popup, with the default button
// "Disable" (Return presses it), which leaves read-only mode and closes the
// popup. The explanation wraps: the popup grows downwards, never cutting it.

#include <functional>

#include <QtWidgets/QWidget>

class QPushButton;

namespace vorlix::ui {

class ReadonlyPopoverView final : public QWidget {
 public:
  ReadonlyPopoverView(std::function<void()> onDisable, QWidget* parent);

  QPushButton& disableButton() const { return *disable_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void disable();

  std::function<void()> on_disable_;
  QPushButton* disable_;
};

}  // namespace vorlix::ui
