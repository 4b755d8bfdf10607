#pragma once

// What a terminal window adds to its strip tab, after the title: the dot of
// its tab colour, the tab's shortcut glyphs and, while a pane is zoomed, a
// reset-zoom button. Main thread.

#include <QtWidgets/QWidget>
#include <functional>

#include "terminal/windows/TerminalTabColor.h"

class QToolButton;

namespace vorlix::ui {

class TabButton;
class TabPage;

// A 6 × 6 circle in the colour's display colour; hidden for none, keeping
// its room so that the tab does not move.
class TabColorDot final : public QWidget {
 public:
  static constexpr int side = 6;

  explicit TabColorDot(QWidget* parent = nullptr);
  void setTabColor(TerminalTabColor color);
  TerminalTabColor tabColor() const { return color_; }
  QSize sizeHint() const override { return {side, side}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TerminalTabColor color_ = TerminalTabColor::none;
};

inline constexpr const char* tabColorDotName = "tabColorDot";
inline constexpr const char* resetZoomTabButtonName = "resetZoomTabButton";

// Adds the dot and the button to `button` the first time, then shows what
// `page` holds. `resetZoom` runs on a click of the button, `openMenu` with
// the screen's point of a click for the tab's menu.
void showTabAccessory(TabButton& button, const TabPage& page, const std::function<void()>& resetZoom,
                      const std::function<void(QPoint)>& openMenu);

TabColorDot* tabColorDotOf(const TabButton& button);
QToolButton* resetZoomTabButtonOf(const TabButton& button);

}  // namespace vorlix::ui
