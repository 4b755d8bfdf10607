#pragma once

// One project's place on the rail: its tile, dimmed while it is dragged and
// marked at its top edge while another tile hovers over it, dragged as the
// project's UUID in text and taking such drops through a UUID drop
// delegate. The marks are the rail's, shared by every slot.

#include <cstdint>
#include <optional>

#include <QtWidgets/QWidget>

#include "base/MainQueue.h"
#include "base/UUID.h"
#include "terminal/sidebar/UUIDDropDelegate.h"

namespace vorlix::ui {

class ProjectRailButton;

class RailTileSlot final : public QWidget {
 public:
  struct Marks {
    std::optional<UUID> dragId;
    std::optional<std::int64_t> dropIndex;
    // While a tile's drag runs its own event loop, the slots must stay.
    bool dragging = false;
  };

  static constexpr double dimmedOpacity = 0.5;

  // `index`: the project's position in the full list. `changed` runs after
  // every change of the marks, so that all slots can restyle.
  RailTileSlot(ProjectRailButton* tile, UUID projectId, std::int64_t index, Marks& marks,
               UUIDDropDelegate::Commit commit, std::function<void()> changed, MainQueue& queue,
               QWidget* parent = nullptr);

  ProjectRailButton& tile() const { return *tile_; }
  const UUID& projectId() const { return project_id_; }
  std::int64_t index() const { return index_; }
  bool showsDropIndicator() const;
  double opacity() const;
  // Follows the marks.
  void restyle();
  // What a drag of the tile carries.
  QString dragText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  UUIDDropDelegate delegate();
  void startDrag();

  ProjectRailButton* tile_;
  UUID project_id_;
  std::int64_t index_;
  Marks& marks_;
  UUIDDropDelegate::Commit commit_;
  std::function<void()> changed_;
  MainQueue& queue_;
  QWidget* indicator_;
  // Where the left button went down on the tile, while it is down.
  bool pressed_ = false;
  int press_x_ = 0;
  int press_y_ = 0;
};

}  // namespace vorlix::ui
