#pragma once

// The bar above the tab rows that opens the menu of bulk closes: the
// inactive tabs, all tabs in scope, or those chosen in the picker.

#include <QtWidgets/QToolButton>
#include <functional>

#include "terminal/sidebar/CloseTabsMenuBarModel.h"

class QLabel;
class QMenu;

namespace vorlix::ui {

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
  // The label row's: a tool button sizes itself for its own text alone.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // Its rounded background alone: the labels draw the rest.
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  CloseTabsMenuBarModel model_;
  Actions actions_;
  QMenu* menu_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* count_ = nullptr;
};

}  // namespace vorlix::ui
