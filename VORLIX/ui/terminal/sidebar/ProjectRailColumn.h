#pragma once

// The project rail, the fixed 56-point column at the leading edge of a
// window's left sidebar: the application icon, the tiles of the projects
// that fit with a more button for the rest, the find, desktop lock and add
// buttons, and the toggle of the tab list. Folders dropped on it become
// projects. The rail's view state lives here, as long as the column; every
// change goes to the project directory, the sidebar's model, the
// registered presenters or the host window's controller. Main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QtCore/QPointer>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "base/MainQueue.h"
#include "base/Task.h"
#include "base/UUID.h"
#include "terminal/sidebar/ProjectRailModel.h"
#include "ui/terminal/sidebar/RailTileSlot.h"

namespace vorlix {
class AccessibilityTheme;
class AgentLockController;
class ProjectDirectory;
struct ProjectPresenters;
class TerminalSidebarViewModel;
}  // namespace vorlix

namespace vorlix::ui {

class ProjectIconCache;
class ProjectOverflowPopover;
class RailFaceButton;

class ProjectRailColumn final : public QWidget {
 public:
  static constexpr int railWidth = 56;
  static constexpr int itemSpacing = 16;
  static constexpr std::chrono::milliseconds listAnimation{120};
  // Sends an action message ("toggleLeftSidebar:") to the host window.
  using ActionDispatch = std::function<void(std::string_view)>;

  struct Services {
    // None for each: the installed or shared one.
    ProjectDirectory* directory = nullptr;
    ProjectPresenters* presenters = nullptr;
    AgentLockController* lock = nullptr;
    AccessibilityTheme* theme = nullptr;
    ProjectIconCache* icons = nullptr;
    MainQueue* queue = nullptr;
    // None: the host window's terminal controller performs it.
    ActionDispatch dispatch = {};
  };

  struct ViewState {
    RailTileSlot::Marks marks = {};
    bool showProjectOverflow = false;
    bool showArmFailure = false;
    std::string armFailureMessage = {};
  };

  explicit ProjectRailColumn(std::shared_ptr<TerminalSidebarViewModel> model, QWidget* parent = nullptr)
      : ProjectRailColumn(std::move(model), Services{}, parent) {}
  ProjectRailColumn(std::shared_ptr<TerminalSidebarViewModel> model, Services services, QWidget* parent = nullptr);
  ~ProjectRailColumn() override;
  ProjectRailColumn(const ProjectRailColumn&) = delete;
  ProjectRailColumn& operator=(const ProjectRailColumn&) = delete;

  const ViewState& viewState() const { return state_; }
  // What the tile area shows at its present height.
  const RailLayout& shownLayout() const { return layout_; }

  QLabel& appIcon() const { return *app_icon_; }
  QWidget& tileArea() const { return *tile_area_; }
  const std::vector<RailTileSlot*>& tiles() const { return tiles_; }
  RailFaceButton& moreButton() const { return *more_; }
  RailFaceButton& findButton() const { return *find_; }
  RailFaceButton& lockButton() const { return *lock_button_; }
  QToolButton& addButton() const { return *add_; }
  QMenu& addMenu() const { return *add_menu_; }
  RailFaceButton& toggleButton() const { return *toggle_; }
  // While it is shown.
  ProjectOverflowPopover* overflow() const { return overflow_; }

  // What the tiles, the popover and the more button do.
  void activate(const UUID& projectId);
  void openInNewTab(const UUID& projectId);
  void showOverflow();
  void pressLock();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildButtons();
  // Everything that follows the model, the lock and the theme.
  void refresh();
  void refreshButtons();
  // Makes the tiles again when what they show changed; after the drag, while
  // a tile is dragged.
  void refreshTiles();
  void placeTiles(bool animated);
  int tileLeft() const;
  // The top of the widget of the tile at that place in the list.
  static int tileTop(std::size_t slot);
  void restyleTiles();
  void rebuildAddMenu();
  void dispatch(std::string_view selector);
  void syncIconPaths();
  ProjectDirectory* directory() const;
  RailTileSlot* makeSlot(const RailEntry& entry, const ProjectRailModel& rail);

  std::shared_ptr<TerminalSidebarViewModel> model_;
  Services services_;
  ViewState state_;
  RailLayout layout_;
  // What the tiles were made from: they are made again when it changes.
  struct Shown {
    std::vector<TerminalProject> projects;
    std::optional<UUID> currentProjectId;
    std::map<UUID, int> tabCounts;
    std::vector<std::size_t> tiles;
    bool showsMore = false;
    int moreCount = 0;

    friend bool operator==(const Shown&, const Shown&) = default;
  };
  static Task<void> closeArmFailureWhenAnswered(QPointer<ProjectRailColumn> rail, Task<int> asked);

  std::optional<Shown> shown_;
  // A change came while a tile was dragged: the tiles are made again after.
  bool tiles_stale_ = false;
  std::optional<std::vector<std::optional<std::string>>> synced_icon_paths_;

  QLabel* app_icon_ = nullptr;
  QWidget* tile_area_ = nullptr;
  std::vector<RailTileSlot*> tiles_;
  RailFaceButton* more_ = nullptr;
  RailFaceButton* find_ = nullptr;
  RailFaceButton* lock_button_ = nullptr;
  QToolButton* add_ = nullptr;
  QMenu* add_menu_ = nullptr;
  RailFaceButton* toggle_ = nullptr;
  // Cleared when the popover goes.
  ProjectOverflowPopover* overflow_ = nullptr;
  QVariantAnimation* slide_ = nullptr;
  std::vector<Connection> follows_;
};

}  // namespace vorlix::ui
