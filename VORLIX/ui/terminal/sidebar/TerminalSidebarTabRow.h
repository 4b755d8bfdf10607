#pragma once

// One tab of the left sidebar as a dense row: the project's glyph, the
// manifest's flag, the tab's badges, its title over the manifest's detail
// and the statistics line, and a close button while hovered or active, on
// a rounded fill. A click activates the tab, a double click also renames
// it, and the context menu carries the tab's actions. It writes nothing:
// every action leaves through its callbacks. The row observes none of the
// live objects itself; each part observes what it draws.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtWidgets/QWidget>

#include "terminal/manifest/SurfaceManifest.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/runtime/TabPaneActivity.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/sidebar/TerminalSidebarTabRowModel.h"
#include "ui/terminal/sidebar/ProjectIconCache.h"

class QMenu;

namespace vorlix::ui {

class RowCloseButton;
class TabRowTitle;

// The shared objects a row's parts read: tests give their own.
struct TabRowServices {
  ProjectIconCache& icons = ProjectIconCache::shared();
  SurfaceManifestStore& manifests = SurfaceManifestStore::shared();
  MainQueue& queue = MainQueue::shared();
};

class TerminalSidebarTabRow final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int spacing = 6;
  static constexpr int projectSlot = 16;
  static constexpr int horizontalPadding = 12;
  static constexpr int verticalPadding = 8;
  static constexpr double cornerRadius = 6;

  struct Inputs {
    std::string title = {};
    bool isActive = false;
    bool isPinned = false;
    std::shared_ptr<TabRuntime> runtime = {};
    std::shared_ptr<TabPaneActivity> paneActivity = {};
    // The runtime pane's manifest.
    std::shared_ptr<SurfaceManifest> manifest = {};
    std::optional<UUID> currentProjectId = {};
    std::vector<TerminalProject> projects = {};
    bool showProjectIcon = false;
    double activeFillOpacity = 0;
    double surfaceFillOpacity = 0;
  };

  // `onShowProcessTree` is handed the row itself as the anchor: a menu
  // item has no view of its own here.
  TerminalSidebarTabRow(Inputs inputs, TabRowCallbacks callbacks, std::function<void(QWidget*)> onShowProcessTree,
                        TabRowServices services = {}, QWidget* parent = nullptr);

  const TerminalSidebarTabRowModel& model() const { return model_; }
  bool isActive() const { return model_.isActive; }
  bool isHovered() const { return hovered_; }
  bool closeButtonShown() const;
  const TabRowTitle& title() const { return *title_; }
  // The context menu as it opens now, owned by the caller.
  QMenu* makeContextMenu();
  // The accessibility press: a tap.
  void press();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void setHovered(bool hovered);
  QWidget* projectSlotWidget(ProjectIconCache& icons);

  TerminalSidebarTabRowModel model_;
  double fill_opacity_;
  std::function<void(QWidget*)> on_show_process_tree_;
  TabRowTitle* title_ = nullptr;
  RowCloseButton* close_ = nullptr;
  bool hovered_ = false;
  bool double_clicked_ = false;
};

}  // namespace vorlix::ui
