#pragma once

// The banner over a window's panes while the core is a debug build, whose
// click explains in a popover why that matters.

#include <QtWidgets/QWidget>
#include <cstdint>

class QLabel;

namespace vorlix::ui {

class DebugBuildWarningView final : public QWidget {
 public:
  explicit DebugBuildWarningView(QWidget* parent = nullptr);
  // Closes the popover while the view can still hear it go.
  ~DebugBuildWarningView() override;

  // Whether a core of `buildMode` (the core's info) gets the banner: debug
  // builds and release builds with safety checks.
  static bool shownFor(std::int32_t buildMode);

  QLabel& text() const { return *text_; }
  // The open popover, none while closed.
  QWidget* popover() const { return popover_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void showPopover();

  QLabel* text_;
  QWidget* popover_ = nullptr;
};

}  // namespace vorlix::ui
