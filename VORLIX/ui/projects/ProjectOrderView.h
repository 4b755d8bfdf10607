#pragma once

// The "Project Order" sheet: every project of the store with its position,
// glyph and name, hidden ones marked, the default one pinned; rows are
// dragged or moved with their arrows, each move going straight to the store,
// whose new order the sheet shows at once. Main thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <QtCore/QAbstractListModel>
#include <QtCore/QMimeData>
#include <QtWidgets/QListView>
#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "projects/ProjectStore.h"
#include "ui/kit/ModalSheet.h"
#include "ui/terminal/sidebar/ProjectIconCache.h"

class QPushButton;
class QToolButton;

namespace vorlix::ui {

// The rows as a list view drags them: one per project, in the store's
// order; what a drag carries is its rows' offsets.
class ProjectOrderModel final : public QAbstractListModel {
 public:
  static constexpr const char* offsetsMimeType = "application/x-vorlix-project-offsets";

  explicit ProjectOrderModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  void setProjects(std::vector<TerminalProject> projects);
  const std::vector<TerminalProject>& projects() const { return projects_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

  // The offsets a drag of ours carries; none for other data.
  static std::optional<std::set<std::size_t>> offsetsOf(const QMimeData& data);

 private:
  std::vector<TerminalProject> projects_;
};

// A list whose drops of its own rows are handed on as offsets and the
// destination offset, for the store to move.
class ProjectOrderList final : public QListView {
 public:
  using Move = std::function<void(const std::set<std::size_t>& offsets, std::size_t destination)>;

  ProjectOrderList(Move move, QWidget* parent = nullptr);

  // The offset a drop at the viewport's `point` goes to: before the row
  // whose upper half it is in, after the one whose lower half.
  std::size_t destinationAt(QPoint point) const;

 protected:
  void dropEvent(QDropEvent* event) override;

 private:
  Move move_;
};

class ProjectOrderView final : public QWidget {
 public:
  static constexpr QSize size{400, 480};

  ProjectOrderView(ProjectStore& store, ProjectIconCache& icons, std::function<void()> onDone,
                   QWidget* parent = nullptr);

  // Opens the sheet on the host's window (none: a window of its own), or
  // brings the open one forward.
  static std::weak_ptr<ModalSheet> present(QWidget* host, ProjectStore& store = ProjectStore::shared(),
                                           ProjectIconCache& icons = ProjectIconCache::shared());
  // The sheet's view while it is open.
  static ProjectOrderView* shown();

  ProjectOrderList& list() const { return *list_; }
  QPushButton& doneButton() const { return *done_; }
  // The row's widget, none past the rows.
  QWidget* row(int index) const;

 private:
  void rebuildRows(const std::vector<TerminalProject>& projects);
  QWidget* makeRow(const TerminalProject& project, std::size_t index);

  ProjectStore& store_;
  ProjectIconCache& icons_;
  ProjectOrderModel* model_ = nullptr;
  ProjectOrderList* list_ = nullptr;
  QPushButton* done_ = nullptr;
  Connection following_;
};

}  // namespace vorlix::ui
