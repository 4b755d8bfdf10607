#pragma once

// Where a project stands among all projects, in the settings window's Order
// row: the default project's fixed first place with its pin, otherwise a
// position picker, the count and the up and down arrows. Every control moves
// the project in the store at once; the row follows the store's list.
// Main thread.

#include <optional>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "base/UUID.h"
#include "projects/ProjectStore.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace vorlix::ui {

class ProjectPositionControls final : public QWidget {
 public:
  ProjectPositionControls(ProjectStore& store, const UUID& projectId, QWidget* parent = nullptr);

  // None for the default project.
  QComboBox* picker() const { return picker_; }
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }
  // "1 of N" for the default project, else "of N".
  QLabel* count() const { return count_; }

 private:
  void follow(const std::vector<TerminalProject>& projects);

  ProjectStore& store_;
  const UUID project_id_;
  QComboBox* picker_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  QLabel* count_ = nullptr;
  // The picker's first and last choice.
  std::optional<std::pair<int, int>> range_;
  Connection following_;
};

}  // namespace vorlix::ui
