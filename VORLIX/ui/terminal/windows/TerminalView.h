#pragma once

// The root view of a terminal window: "Loading" until the core is ready,
// the error view when it failed, else a column of the debug-build banner,
// the folder strip and the terminal area, under the palette, quick
// switcher and update pill. The terminal area draws the window's split
// tree, whose operations go to the controller. It follows which of its
// panes has the keyboard focus, that pane's working directory and cell
// size, and reports them to the window's controller.

#include <nimbrel/nimbrel.h>

#include <QtWidgets/QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/Connection.h"
#include "base/Geometry.h"
#include "bridge/FocusedSurface.h"
#include "terminal/windows/TerminalViewState.h"
#include "terminal/windows/TerminalWindowView.h"

class QStackedLayout;

namespace vorlix::ui {

class DebugBuildWarningView;
class ErrorView;
class FocusedFolderStrip;
class SurfaceView;
class TerminalSplitTreeView;

class TerminalView final : public QWidget {
 public:
  // `buildMode` is the core's, as its info reports it.
  explicit TerminalView(const TerminalContent& content, QWidget* parent = nullptr,
                        std::int32_t buildMode = nimbrel_info().build_mode);
  ~TerminalView() override;

  const TerminalViewState& state() const { return state_; }
  // The size the view asks for: the last focused pane's initial size and
  // what the view shows above the panes.
  std::optional<Size> idealSize() const;
  // What the view shows above its panes.
  int heightAbovePanes() const;

  // What shows, for the window and its tests.
  QWidget& currentPage() const;
  // None without the banner.
  DebugBuildWarningView* debugBuildWarning() const { return debug_build_warning_; }
  // The pane in front of the terminal area: the last focused one while it
  // is in the tree, else the first; none while the area shows no tree.
  SurfaceView* shownSurfaceView() const;
  // How many pane widgets exist; they are made once per pane and kept while
  // the pane is in the tree.
  std::size_t surfaceViewCount() const;
  // The panes and dividers; none until the tree first showed.
  TerminalSplitTreeView* splitTreeView() const { return split_tree_; }

  FocusedFolderStrip& folderStrip() const { return *strip_; }
  // Slots the folder strip, the command palette, the quick switcher and
  // the update pill go in.
  QWidget& folderStripSlot() const { return *folder_strip_; }
  QWidget& commandPaletteSlot() const { return *command_palette_; }
  QWidget& quickSwitcherSlot() const { return *quick_switcher_; }
  QWidget& updateOverlaySlot() const { return *update_overlay_; }

 private:
  QWidget* makeReadyPage(std::int32_t buildMode);
  void showPage();
  // The tree the area shows, its view made on first need; the area takes
  // the focus on its first appearance for the view model.
  void refreshTerminalArea();
  std::shared_ptr<SurfaceViewModel> paneToShow() const;
  void refreshOverlays();
  void refreshFolderStrip();
  void focusMoved(QWidget* now);
  void focusedPaneIs(const std::shared_ptr<SurfaceViewModel>& pane);

  App& app_;
  TerminalViewModel& view_model_;
  TerminalViewDelegate& delegate_;
  TerminalViewState state_;

  QStackedLayout* pages_;
  QWidget* loading_;
  ErrorView* error_;
  QWidget* ready_ = nullptr;
  DebugBuildWarningView* debug_build_warning_ = nullptr;
  QWidget* folder_strip_ = nullptr;
  FocusedFolderStrip* strip_ = nullptr;
  QWidget* area_ = nullptr;
  QStackedLayout* terminal_area_ = nullptr;
  // Shown while no pane is: a tab in the background, or an empty tree.
  QWidget* no_pane_ = nullptr;
  QWidget* command_palette_ = nullptr;
  QWidget* quick_switcher_ = nullptr;
  QWidget* update_overlay_ = nullptr;

  // What the tree view reads of the window's focus.
  FocusedSurface focus_;
  TerminalSplitTreeView* split_tree_ = nullptr;
  // Whether the area showed the tree the last time it was refreshed.
  bool tree_shown_ = false;
  // The pane with the focus as last reported; none once it left them all.
  std::weak_ptr<SurfaceViewModel> focused_pane_;
  bool has_focused_pane_ = false;

  QMetaObject::Connection focus_changed_;
  Connection readiness_;
  Connection surface_tree_;
  Connection is_front_tab_;
  Connection update_overlay_visible_;
  Connection focused_pwd_;
  Connection focused_cell_size_;
  Connection pane_numbers_;
};

}  // namespace vorlix::ui
