#pragma once

// Clickable rows, chips and buttons show the pointing hand while the pointer
// is over them. Qt sets a cursor per widget, so nothing is laid over the
// widget and clicks reach it as before; the hand goes 0.4 s after the
// pointer leaves (unless it came back meanwhile), at once when the widget is
// disabled or hidden.

#include <cstdint>

#include <QtCore/QObject>

class QWidget;

namespace vorlix::ui {

class PointerCursorModifier final : public QObject {
  Q_OBJECT

 public:
  explicit PointerCursorModifier(QWidget* widget);

  // Whether the hand is held for the widget: from the first hover until
  // 0.4 s after the last exit.
  bool overlayMounted() const { return mounted_; }
  // One more at each change of the hover state, wrapping around.
  std::uint32_t hoverGeneration() const { return generation_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void hoverChanged(bool inside);
  void setMounted(bool mounted);
  void showCursor();

  QWidget* widget_;
  bool mounted_ = false;
  std::uint32_t generation_ = 0;
};

// The modifier of `widget`, owned by it; applying it twice gives the same one.
PointerCursorModifier& applyPointerCursor(QWidget* widget);

}  // namespace vorlix::ui
