#pragma once

// One project's tile on the rail: its face, a border marking the active
// project or a pending drop, the tab count, its name in a hover bubble, the
// project's menu on a secondary click, and an image file dropped on it as
// the project's new icon. It changes nothing itself: every action goes out
// through its callbacks.

#include <chrono>
#include <functional>
#include <string>

#include <QtCore/QUrl>
#include <QtWidgets/QAbstractButton>

#include "base/Connection.h"
#include "terminal/sidebar/ProjectActionsMenuModel.h"
#include "terminal/sidebar/ProjectRailTile.h"
#include "ui/terminal/sidebar/ProjectIconCache.h"

namespace vorlix::ui {

class SidebarHoverPreview;

class ProjectRailButton final : public QAbstractButton {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> onTap;
    // Handed to the project's menu.
    ProjectMenuCallbacks menu;
    // The first file dropped on the tile; what it answers is not looked at.
    std::function<bool(const QUrl& file)> onDropIcon;
  };

  static constexpr std::chrono::milliseconds hoverDelay{350};

  ProjectRailButton(TerminalProject project, bool isActive, int tabCount, Callbacks callbacks,
                    ProjectIconCache& cache = ProjectIconCache::shared(), QWidget* parent = nullptr);

  // The tile's look as it stands now.
  ProjectRailTile tile() const;
  // The bubble's content: the project's name.
  QWidget* namePreview() const;
  const SidebarHoverPreview& hoverPreview() const { return *hover_; }

  // The 32-point square; the badge reaches 5 points beyond it to the right
  // and above, and Qt draws nothing outside a widget, so the widget spans
  // that much more.
  QRectF square() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void setDropTarget(bool isDropTarget);
  void paintBadge(QPainter& painter, const std::string& badge);

  TerminalProject project_;
  bool isActive_;
  int tabCount_;
  Callbacks callbacks_;
  ProjectIconCache& cache_;
  bool isDropTarget_ = false;
  SidebarHoverPreview* hover_;
  Connection redraw_;
};

}  // namespace vorlix::ui
