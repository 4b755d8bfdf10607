#pragma once

// What the inspector's widget tells the inspector of the pane, taken from
// the widget's events: its size in pixels and its scale, keyboard focus,
// left and right presses and releases, moves and left drags in points from
// the top left, the wheel, keys (the modifier keys' own presses and
// releases included), typed text and the input method's commit, which it
// takes on the widget's behalf. Text being composed is kept, and stays when
// text is committed.

#include <QtCore/QObject>
#include <QtCore/QString>

#include "ui/surface/QtInput.h"

class QWidget;

namespace vorlix {
class InspectorPort;
}

namespace vorlix::ui {

class InspectorInput final : public QObject {
 public:
  // Watches `view`'s events, with `view` as its parent; `port` outlives it.
  InspectorInput(QWidget& view, InspectorPort& port);

  const QString& markedText() const { return marked_text_; }
  // The view's size and scale, again.
  void updateSize();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void button(const QMouseEvent& event, Input::MouseState state);
  void moved(const QMouseEvent& event);
  void wheel(const QWheelEvent& event);
  void key(const QKeyEvent& event, bool pressed);
  void typed(const QKeyEvent& event);
  void composed(const QInputMethodEvent& event);
  void answer(QInputMethodQueryEvent& query) const;

  QWidget& view_;
  InspectorPort& port_;
  ScrollMomentumTracker scroll_momentum_;
  QString marked_text_;
};

}  // namespace vorlix::ui
