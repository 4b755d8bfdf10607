#pragma once

// A widget as the focus hand-over sees it: in a window once it shows.
// It holds the focus when it is the focus widget of the active window.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "bridge/FocusHandOver.h"

namespace vorlix::ui {

class WidgetFocusPort final : public FocusPort {
 public:
  explicit WidgetFocusPort(QWidget* widget) : widget_(widget) {}

  bool hasWindow() const override { return widget_ && widget_->isVisible(); }
  void makeFirstResponder() override {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
  }
  void resignFirstResponder() override {
    if (widget_) widget_->clearFocus();
  }
  bool isFirstResponder() const override { return widget_ && widget_->hasFocus(); }

 private:
  QPointer<QWidget> widget_;
};

}  // namespace vorlix::ui
