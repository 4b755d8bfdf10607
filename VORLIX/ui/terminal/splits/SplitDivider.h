#pragma once

// The divider between a split's two panes: a transparent hit area a few
// points wide around a thin line in the divider colour, with the split
// cursor over it. A press becomes a drag once the pointer has moved 10
// points; each move then offers the ratio that puts the divider under the
// pointer, in whole points. A double click asks for equal panes.
// Accessibility reads it as a labelled, adjustable value in percent.

#include <QtWidgets/QWidget>
#include <functional>

#include "terminal/splits/SplitDividerGeometry.h"

namespace vorlix::ui {

class SplitDivider final : public QWidget {
 public:
  struct Placement {
    SplitViewDirection direction = SplitViewDirection::horizontal;
    double ratio = 0.5;
    // In the parent's coordinates: the split the divider divides, its line
    // and its hit area.
    SplitRect split;
    SplitRect line;
    SplitRect hit;
  };

  // `write` is offered each new ratio; `equalize` runs on a double click.
  SplitDivider(QWidget& parent, std::function<void(double)> write, std::function<void()> equalize);

  void place(const Placement& placement);
  const Placement& placement() const { return placement_; }
  void setColor(const QColor& color);

  // Accessibility's adjustments, which bypass the drag's rounding.
  void increment();
  void decrement();
  SplitDividerAccessibility accessibility() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The pointer in the split's own coordinates.
  Point inSplit(const QPointF& local) const;

  std::function<void(double)> write_;
  std::function<void()> equalize_;
  Placement placement_;
  QColor color_;
  // Where the left button went down, while it is down.
  Point pressed_at_;
  bool pressed_ = false;
  bool dragging_ = false;
};

// A widget's rectangle for a layout's: its edges on whole pixels.
QRect pixelRect(const SplitRect& rect);

// Has Qt make the divider's accessible element; once is enough.
void installSplitDividerAccessibility();

}  // namespace vorlix::ui
