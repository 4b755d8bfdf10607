#pragma once

// A one-pixel rule in the separator colour (the window's text at 10 %),
// faded by its opacity: across its width, or down its height when vertical.

#include <QtWidgets/QWidget>

namespace vorlix::ui {

class Divider final : public QWidget {
 public:
  explicit Divider(double opacity = 1, Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

  double opacity() const { return opacity_; }
  QColor colour() const;

  QSize sizeHint() const override { return {1, 1}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double opacity_;
};

}  // namespace vorlix::ui
