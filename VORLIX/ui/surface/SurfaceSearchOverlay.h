#pragma once

// The find bar over a pane while it searches: the search text, the match
// counter over the field's trailing edge, the recent searches when a store
// keeps them, and buttons for the next and previous match and for closing.
// It sits 8 points inside a corner of the pane, top right at first; dragged
// more than 10 points it follows the pointer and, let go, eases in 0.2 s
// to the corner nearest its centre. It takes the keyboard focus when shown
// and whenever the search is started again in its pane.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "bridge/SearchBarModel.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vorlix::ui {

class SurfaceSearchOverlay final : public QWidget {
 public:
  // Makes a bar's recent-searches button, which hands a chosen query to
  // `onPick`.
  using HistoryMenuMaker = std::function<QToolButton*(std::function<void(const std::string&)> onPick, QWidget* bar)>;

  SurfaceSearchOverlay(std::shared_ptr<SurfaceViewModel> pane, std::shared_ptr<SearchState> search,
                       std::function<void()> onClose, QWidget* parent);
  ~SurfaceSearchOverlay() override;

  SearchBarModel& model() { return model_; }
  const SearchBarModel& model() const { return model_; }
  QLineEdit& field() const { return *field_; }
  QLabel& counter() const { return *counter_; }
  // The bars made after this have the button; none: bars have no button.
  static void useHistoryMenu(HistoryMenuMaker maker);
  // Null when no button is made for recent searches.
  QToolButton* historyButton() const;
  QAbstractButton& nextButton() const { return *next_; }
  QAbstractButton& previousButton() const { return *previous_; }
  QAbstractButton& closeButton() const { return *close_; }
  bool fieldFocused() const;

  // Keeps the bar in its corner of the parent.
  void place();
  // Where the bar rests in its corner, without a drag.
  QPoint restingPosition() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showCounter();
  // How far the pointer moved from the press, in the parent's coordinates.
  QPoint translation(const QMouseEvent& event) const;
  void addHistoryButton(QLayout& row);
  QSize paneSize() const;

  SearchBarModel model_;
  QLineEdit* field_;
  QLabel* counter_;
  // The history's tool button, held as a widget.
  QWidget* history_ = nullptr;
  QAbstractButton* next_;
  QAbstractButton* previous_;
  QAbstractButton* close_;
  QPropertyAnimation snap_;
  // Where a press on the bar began, in the parent's coordinates.
  Point press_;
  bool pressed_ = false;
  bool dragging_ = false;
  std::vector<Connection> connections_;
};

}  // namespace vorlix::ui
