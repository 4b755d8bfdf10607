#pragma once

// The rail's "more" popover: every project, hidden ones included, narrowed
// by a search field and driven by the arrow keys, Control-P and Control-N,
// Return and Escape. Its rows switch projects, show or hide them on the
// rail, open each project's menu and reorder projects by drag and drop
// while no query is typed. It changes nothing itself but the order, which
// goes to the project directory: everything else leaves through its
// callbacks. A click outside closes it as dismissing does.

#include <functional>
#include <map>
#include <vector>

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "base/Connection.h"
#include "terminal/sidebar/ProjectOverflowPopoverModel.h"
#include "terminal/windows/ProjectDirectory.h"
#include "ui/terminal/sidebar/ProjectIconCache.h"

class QScrollArea;
class QVBoxLayout;

namespace vorlix::ui {

class ProjectOverflowRowView;

class ProjectOverflowPopover final : public QFrame {
 public:
  using ProjectAction = std::function<void(const TerminalProject&)>;
  struct Callbacks {
    std::function<void(const UUID&)> onSelect;
    ProjectAction onToggleHidden;
    ProjectAction onOpenInNewTab;
    ProjectAction onEditSettings;
    ProjectAction onRename;
    ProjectAction onChooseIcon;
    ProjectAction onClearIcon;
    ProjectAction onDelete;
    std::function<void()> onOpenOrderEditor;
    // The popover is going: the caller clears its flag.
    std::function<void()> dismiss;
  };

  static constexpr int popoverWidth = 248;
  static constexpr int listMaxHeight = 360;

  ProjectOverflowPopover(ProjectDirectory& directory, std::map<UUID, int> tabCounts, Callbacks callbacks,
                         ProjectIconCache& cache = ProjectIconCache::shared(), QWidget* parent = nullptr);
  ~ProjectOverflowPopover() override;

  // Shows it below `anchor`, its trailing edge on the anchor's.
  void showBelow(QWidget& anchor);
  // Shows it beyond the anchor's trailing edge, level with its top, kept on
  // the anchor's screen.
  void showBeside(QWidget& anchor);
  void setTabCounts(std::map<UUID, int> tabCounts);
  // Calls dismiss, then closes.
  void dismiss();

  const ProjectOverflowPopoverModel& model() const { return model_; }
  QLineEdit& searchField() const { return *search_; }
  QToolButton& clearButton() const { return *clear_; }
  QLabel& noMatches() const { return *no_matches_; }
  const std::vector<ProjectOverflowRowView*>& rows() const { return rows_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  friend class ProjectOverflowRowView;

  void reload();
  void rebuildRows();
  void restyleRows();
  void queryEdited(const QString& text);

  ProjectDirectory& directory_;
  std::map<UUID, int> tab_counts_;
  Callbacks callbacks_;
  ProjectIconCache& cache_;
  ProjectOverflowPopoverModel model_;
  bool dismissed_ = false;
  QLineEdit* search_ = nullptr;
  QToolButton* clear_ = nullptr;
  QLabel* no_matches_ = nullptr;
  QScrollArea* list_ = nullptr;
  QVBoxLayout* rows_layout_ = nullptr;
  std::vector<ProjectOverflowRowView*> rows_;
  Connection projects_changed_;
};

}  // namespace vorlix::ui
