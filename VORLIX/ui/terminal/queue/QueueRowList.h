#pragma once

// The Queue panel's list: one row per listed entry, in the model's order,
// and the end zone after the last; a row keeps its widget, and so its
// edit, while its entry and the pane options stay the same. Rows are
// dragged by their UUID text and reordered through the panel's state:
// each row and the end zone is a drop target, the dragged row dims and
// the hovered target shows its insertion mark. A drag carrying files is
// left to the panel.

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QPoint>
#include <QtWidgets/QWidget>

#include "terminal/queue/QueuePanelState.h"
#include "ui/terminal/queue/QueueRow.h"

class QVBoxLayout;

namespace vorlix::ui {

// Hidden, as the kit's classes are: its fields' Qt types are hidden in
// the precompiled header the tests share.
class [[gnu::visibility("hidden")]] QueueRowList final : public QWidget {
 public:
  static constexpr int endZoneHeight = 14;
  using RowMaker = std::function<QueueRow*(const QueueSidebarViewModel::UnifiedEntry&)>;

  QueueRowList(QueuePanelState& state, RowMaker makeRow, QWidget* parent = nullptr);

  // Rebuilds from the model's entries and pane options.
  void reload();
  // Dims, marks and undims after the state changed.
  void restyle();
  const std::vector<QueueRow*>& rows() const { return rows_; }
  QWidget& endZone() const { return *end_zone_; }
  bool endMarkShown() const;
  // The drop target under `position`: a row's place, the end zone's
  // (the number of rows) or none.
  std::optional<std::int64_t> targetAt(QPoint position) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void hover(std::optional<std::int64_t> target);
  void startDrag(QueueRow& row);

  QueuePanelState& state_;
  RowMaker make_row_;
  QVBoxLayout* layout_;
  std::vector<QueueRow*> rows_;
  QWidget* end_zone_;
  std::optional<std::int64_t> hovered_;
  std::optional<QPoint> press_at_;
  std::vector<QueueSidebarViewModel::PaneOption> panes_shown_;
};

}  // namespace vorlix::ui
