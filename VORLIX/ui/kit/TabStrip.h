#pragma once

// A frame's row of tabs: one button per window of its tab group, in the
// group's order, each showing the window's title, its shortcut glyphs in the
// small system font after it, and a close button; the
// group's selected window is the checked one; after the tabs, a button for a
// new tab. The frame places the strip in a container of its title area.
// Short of room the tabs shrink, their titles cut with an ellipsis, down to
// a width that still shows the close button and a few letters; past that
// the row scrolls, and the selected tab is brought into sight.

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/TabGroup.h"

class QHBoxLayout;
class QLabel;

namespace vorlix::ui {

class HorizontalScroller;

// Q_OBJECT: found by type among a window's widgets.
class TabButton final : public QAbstractButton {
  Q_OBJECT

 public:
  TabButton(WindowId window, const QString& title, QWidget* parent);

  WindowId window() const { return window_; }
  QLabel* titleLabel() const { return title_; }
  // The tab's shortcut glyphs and a space; empty for none.
  QLabel* keyEquivalentLabel() const { return key_equivalent_; }
  // `secondary`: in the quieter colour of a tab that is not the key one.
  void setKeyEquivalent(const QString& glyphs, bool secondary);
  // The label's text as given.
  void showKeyEquivalentLabel(const QString& text, bool secondary);
  QAbstractButton* closeButton() const { return close_; }
  // The row after the title that holds the shortcut glyphs; the window
  // adds its own views before and after them.
  QHBoxLayout* accessoryRow() const { return accessory_; }

  QSize sizeHint() const override;

 protected:
  // A title cut short is shown whole in the tooltip.
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  WindowId window_;
  QLabel* title_;
  QLabel* key_equivalent_;
  QAbstractButton* close_;
  QHBoxLayout* accessory_;
};

class TabStrip final : public QWidget {
  Q_OBJECT

 public:
  explicit TabStrip(QWidget* parent = nullptr);

  // Shows one button per window of `group`, titled by `title`, with the
  // glyphs `keyEquivalent` gives: a window's button stays while the window
  // stays in the group, and the buttons of windows gone are freed on a
  // later turn of the event loop (one of them may be what is being clicked).
  // When tabs were added, removed or moved since the last call, posts
  // TabGroup::tabsChanged on the next turn, after the layout.
  void showTabs(const TabGroup& group, const std::function<QString(WindowId)>& title,
                const std::function<QString(WindowId)>& keyEquivalent = {});

  // The buttons from left to right; buttons at the same x keep their order.
  std::vector<TabButton*> tabButtons() const;
  // The index (in tabButtons' order) and the button under a point of the
  // screen; nothing outside the strip or between buttons.
  std::optional<std::pair<std::size_t, TabButton*>> tabButtonAt(QPoint screenPoint) const;
  QAbstractButton* newTabButton() const { return new_tab_; }

 Q_SIGNALS:
  // A tab page asks to close: each tab, in tab order and at once, when the
  // window system asks the frame to close; one tab when its close button is
  // clicked. The frame stays open: the answers to the requests do the
  // closing, and a close the application makes itself passes.
  void closeRequested(vorlix::WindowId window);
  // A tab is clicked: its window asks to be the group's selected one.
  void selectRequested(vorlix::WindowId window);
  // The new-tab button is clicked.
  void newTabRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Watches the frame it is shown in.
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<TabButton*> placedButtons() const;
  // Whether the row holds a button for each of the group's tabs, in order, and no other.
  bool placed(const TabGroup& group) const;
  std::vector<TabButton*> placeButtons(const TabGroup& group, const std::function<QString(WindowId)>& title);
  void postTabsChanged(const TabGroup& group);
  void scrollToSelected();

  QWidget* row_;
  HorizontalScroller* scroller_;
  QAbstractButton* new_tab_;
  std::vector<WindowId> shown_;
  WindowId selected_shown_{};
};

// The container of the window's tab strip, or null when it has none.
QWidget* titlebarView(const QWidget& window);

}  // namespace vorlix::ui
