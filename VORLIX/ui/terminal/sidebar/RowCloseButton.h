#pragma once

// The small close button of the sidebar's tab, pinned and archived rows: an
// "xmark" over a faint rounded square of 16 by 16, all of it the hit area,
// with the pointing hand over it. Its users decide when it is shown.

#include <functional>
#include <string>

#include <QtWidgets/QAbstractButton>

namespace vorlix::ui {

class RowCloseButton final : public QAbstractButton {
 public:
  static constexpr int side = 16;

  // `help` is its tool tip and its spoken label.
  RowCloseButton(std::function<void()> action, const std::string& help, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {side, side}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorlix::ui
