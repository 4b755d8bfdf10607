#pragma once

// The bar above the tab rows that opens the menu of bulk closes: the
// inactive tabs, all tabs in scope, or those chosen in the picker. In a
// narrow column its title is cut with an ellipsis, and the tooltip then
// carries it whole; the count and chevron keep their room, and the symbol
// gives way to the title.

#include <QtWidgets/QToolButton>
#include <functional>

#include "terminal/sidebar/CloseTabsMenuBarModel.h"

class QLabel;
class QMenu;

namespace vorlix::ui {

class ElidedLabel;

class CloseTabsMenuBar final : public QToolButton {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void()> onCloseInactive = {};
    std::function<void()> onCloseAll = {};
    std::function<void()> onChooseClose = {};
  };

  CloseTabsMenuBar(CloseTabsMenuBarModel model, Actions actions, QWidget* parent = nullptr);

  // New counts or scope: the label, tooltip and menu follow.
  void setModel(CloseTabsMenuBarModel model);
  QMenu* closeMenu() const { return menu_; }
  const ElidedLabel& titleLabel() const { return *title_; }
  // The label row's: a tool button sizes itself for its own text alone.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Its rounded background alone: the labels draw the rest.
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();
  int symbolRoom() const;

  CloseTabsMenuBarModel model_;
  Actions actions_;
  QMenu* menu_ = nullptr;
  QLabel* symbol_ = nullptr;
  ElidedLabel* title_ = nullptr;
  QLabel* count_ = nullptr;
};

}  // namespace vorlix::ui
