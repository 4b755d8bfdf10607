#pragma once

// A layout's shape in miniature: rows and columns of tinted panes, 3 points
// apart. Every split halves its space whatever its ratio, so the picture
// tells shapes apart rather than showing divider positions.

#include <QtCore/QRectF>
#include <QtWidgets/QWidget>
#include <vector>

#include "terminal/splits/SplitLayoutShape.h"

namespace vorlix::ui {

class LayoutShapeThumbnail final : public QWidget {
 public:
  static constexpr double gap = 3;

  explicit LayoutShapeThumbnail(SplitLayoutShape shape, QWidget* parent = nullptr);

  // The panes of `shape` drawn into `bounds`, depth first and left first.
  static std::vector<QRectF> paneRects(const SplitLayoutShape& shape, const QRectF& bounds);

  const SplitLayoutShape& shape() const { return shape_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SplitLayoutShape shape_;
};

}  // namespace vorlix::ui
