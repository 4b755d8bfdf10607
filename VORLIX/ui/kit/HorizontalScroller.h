#pragma once

// A view onto a row wider than the room it is given: the row keeps at least
// its minimum width and slides sideways under the view, by the mouse wheel
// or to bring a widget of it into sight. It draws no scroll bar.

#include <QtWidgets/QWidget>

namespace vorlix::ui {

class HorizontalScroller final : public QWidget {
 public:
  // `content` becomes the view's child; the view asks for no more than
  // `minimumWidth` of room, however wide the row's minimum.
  HorizontalScroller(QWidget& content, int minimumWidth, QWidget* parent = nullptr);

  // Slides the row so that `descendant`, one of its widgets, lies in the view.
  void scrollIntoView(const QWidget& descendant);
  int offset() const { return offset_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void placeContent();

  QWidget& content_;
  int minimum_width_;
  int offset_ = 0;
};

}  // namespace vorlix::ui
