#pragma once

// The application's one hover bubble on screen: a tool-tip window beside the
// row that owns it, which never takes focus or clicks. While it shows it
// watches the application's pointer events, letting every one through, and
// goes on the first click, drag or wheel anywhere, on a move away from its
// row and when the application goes inactive. Main thread.

#include <QtCore/QObject>

#include "terminal/sidebar/SidebarHoverBubble.h"

class QPropertyAnimation;
class QWidget;

namespace vorlix::ui {

class SidebarHoverBubble final : public QObject {
 public:
  static constexpr QSize minimumSize{24, 20};

  // Made on first use, for the life of the process.
  static SidebarHoverBubble& shared();

  // Shows `preview` beside `anchor` on `edge`, owned by `token`; the bubble
  // takes the preview. Nothing, and the preview deleted, when the anchor is
  // in no visible window.
  void show(const UUID& token, QWidget& anchor, HoverEdge edge, QWidget* preview);
  void hide(const UUID& token);
  void hide();

  const vorlix::SidebarHoverBubble& state() const { return state_; }
  // The window, once one showed; null before.
  QWidget* panel() const { return panel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SidebarHoverBubble();
  void makePanel();
  void watchEvents(bool watching);

  vorlix::SidebarHoverBubble state_;
  // Goes with the window it last stood on; the next showing makes another.
  QWidget* panel_ = nullptr;
  QPropertyAnimation* fade_ = nullptr;
  bool watching_ = false;
};

}  // namespace vorlix::ui
