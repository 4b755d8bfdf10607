#pragma once

// A pane's number in a small capsule: bright on the accent colour for the
// window's last focused pane, dimmed on dark glass for the others. It
// takes no pointer events.

#include <QtWidgets/QWidget>

namespace vorlix::ui {

class PaneNumberBadge final : public QWidget {
 public:
  explicit PaneNumberBadge(QWidget* parent = nullptr);

  void setNumber(int index, bool focused);
  int index() const { return index_; }
  bool isFocused() const { return focused_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont numberFont() const;

  int index_ = 0;
  bool focused_ = false;
};

}  // namespace vorlix::ui
