#pragma once

// The popover of a pane's process tree: a header with a refresh button, then
// a spinner while listing, the rows with each process's memory and a kill
// button, or the idle text when nothing is listed. It lists the tree when it
// comes on screen.

#include <memory>
#include <vector>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "terminal/runtime/ProcessTreeViewModel.h"

class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace vorlix::ui {

class ProcessTreeView final : public QWidget {
 public:
  static constexpr int popoverWidth = 360;
  static constexpr int rowsMaximumHeight = 320;

  explicit ProcessTreeView(std::shared_ptr<ProcessTreeViewModel> model, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showContent();
  void showRows(const std::vector<ProcessTreeViewModel::Node>& nodes);
  QWidget* makeRow(const ProcessTreeViewModel::Node& node);

  std::shared_ptr<ProcessTreeViewModel> model_;
  QProgressBar* spinner_;
  QScrollArea* rows_area_;
  QVBoxLayout* rows_;
  QLabel* idle_;
  Connection nodes_observer_;
  Connection loading_observer_;
};

}  // namespace vorlix::ui
