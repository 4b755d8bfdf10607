#pragma once

// One row of the project overflow popover: the project's glyph, its name cut
// in the middle, the open-tab badge and the rail visibility toggle over the
// highlight or current-project fill; a click selects the project, a
// secondary click opens its menu, and while reordering is on it drags its
// project's UUID and takes UUID drops. Main thread.

#include <optional>

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include "terminal/sidebar/ProjectOverflowRanking.h"

class QLabel;
class QToolButton;

namespace vorlix::ui {

class ElidedLabel;
class ProjectGlyph;
class ProjectOverflowPopover;

class ProjectOverflowRowView final : public QWidget {
 public:
  ProjectOverflowRowView(ProjectOverflowRow row, ProjectOverflowPopover& popover, QWidget* parent = nullptr);

  const ProjectOverflowRow& row() const { return row_; }
  // Restyles from the popover's state: highlight, current, marks.
  void restyle(bool highlighted, bool current, std::optional<int> tabCount);

  // What it draws now.
  std::optional<QColor> fill() const;
  bool showsDropIndicator() const;
  double glyphOpacity() const;
  const char* visibilitySymbol() const;
  QToolButton& visibilityButton() const { return *visibility_; }
  QLabel& badge() const { return *badge_; }
  const ElidedLabel& nameLabel() const { return *name_; }
  // The drag's payload for this row.
  QString dragText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void startDrag();

  ProjectOverflowRow row_;
  ProjectOverflowPopover& popover_;
  ProjectGlyph* glyph_ = nullptr;
  ElidedLabel* name_ = nullptr;
  QLabel* badge_ = nullptr;
  QToolButton* visibility_ = nullptr;
  bool highlighted_ = false;
  bool current_ = false;
  // Where the left button went down, while it is held.
  int press_x_ = 0;
  int press_y_ = 0;
  bool pressed_ = false;
};

}  // namespace vorlix::ui
