/*
 * Builds a window's stacked pages and keeps them in step with observed values. Readiness picks the
 * page, while the split tree and the front-tab flag drive the terminal area; these paths meet in
 * refreshTerminalArea, which ends by refreshing the overlays and the folder strip.
 * Application-wide focus changes enter at focusMoved, which finds the pane, and focusedPaneIs
 * passes it to the state object and to the focus values handed to the tree view. The tree view is
 * made late, once the tab is ready and in front, and then kept until the destructor.
 */
#include "ui/terminal/windows/TerminalView.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedLayout>
#include <iterator>
#include <utility>
#include <vector>

#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/splits/PaneNumberingStore.h"
#include "terminal/splits/TerminalSplitOperation.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/palette/QuickSwitcherView.h"
#include "ui/terminal/palette/TerminalCommandPaletteView.h"
#include "ui/terminal/splits/TerminalSplitLeaf.h"
#include "ui/terminal/splits/TerminalSplitTreeView.h"
#include "ui/terminal/windows/DebugBuildWarningView.h"
#include "ui/terminal/windows/ErrorView.h"
#include "ui/terminal/windows/FocusedFolderStrip.h"

namespace vorlix::ui {
namespace {

// An empty place another view fills through its layout.
QWidget* makeSlot() {
  auto* const slot = new QWidget;
  auto* const layout = new QVBoxLayout(slot);
  // Without this the style's default margins would give an empty slot a height, and a hidden
  // folder strip would still push the panes down.
  layout->setContentsMargins(0, 0, 0, 0);
  return slot;
}

}  // namespace

TerminalView::TerminalView(const TerminalContent& content, QWidget* parent, std::int32_t buildMode)
    : QWidget(parent),
      app_(content.app),
      view_model_(content.viewModel),
      delegate_(content.delegate),
      state_(&content.delegate),
      pages_(new QStackedLayout(this)),
      loading_(new QLabel(QStringLiteral("Loading"))),
      error_(new ErrorView) {
  // Built before the observers below are connected, because their callbacks reach the strip, the
  // slots and the terminal area that makeReadyPage sets.
  ready_ = makeReadyPage(buildMode);
  static_cast<QLabel*>(loading_)->setAlignment(Qt::AlignCenter);
  pages_->addWidget(loading_);
  pages_->addWidget(error_);
  pages_->addWidget(ready_);
  // The signal covers the whole application, so moves in other windows arrive here too, and `now`
  // is null when the application loses the focus. focusMoved sorts these out.
  focus_changed_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
  readiness_ = app_.readiness.observe([this](App::Readiness) { showPage(); });
  surface_tree_ = view_model_.surfaceTree.changed.connect([this](const SurfaceTree&) { refreshTerminalArea(); });
  is_front_tab_ = view_model_.isFrontTab.changed.connect([this](bool) { refreshTerminalArea(); });
  update_overlay_visible_ = view_model_.updateOverlayIsVisible.observe([this](bool) { refreshOverlays(); });
  pane_numbers_ = PaneNumberingStore::shared().generation.changed.connect([this](int) { refreshFolderStrip(); });
}

// The panes' widgets go before the focus values they publish to, after the
// view stopped following the focus their going moves.
TerminalView::~TerminalView() {
  disconnect(focus_changed_);
  // Left to QWidget's destructor, the tree view would go after focus_, since members are destroyed
  // before the base class. The pointer is null if the tree was never shown.
  delete split_tree_;
}

QWidget* TerminalView::makeReadyPage(std::int32_t buildMode) {
  auto* const page = new QWidget;
  auto* const column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (DebugBuildWarningView::shownFor(buildMode)) column->addWidget(debug_build_warning_ = new DebugBuildWarningView);
  column->addWidget(folder_strip_ = makeSlot());
  folder_strip_->layout()->addWidget(strip_ = new FocusedFolderStrip);
  strip_->setPaneFocuser([this](SurfaceViewModel& pane) {
    TerminalSplitLeaf* const leaf = split_tree_ != nullptr ? split_tree_->leafOf(pane) : nullptr;
    if (leaf != nullptr) leaf->surfaceView().setFocus(Qt::OtherFocusReason);
  });
  area_ = new QWidget;
  terminal_area_ = new QStackedLayout(area_);
  terminal_area_->addWidget(no_pane_ = new QWidget);
  column->addWidget(area_, 1);
  // The overlays lie over the column in one cell, later ones on top, each
  // as large as what it holds.
  auto* const layers = new QGridLayout(page);
  layers->setContentsMargins(0, 0, 0, 0);
  layers->addLayout(column, 0, 0);
  layers->addWidget(command_palette_ = makeSlot(), 0, 0, Qt::AlignTop | Qt::AlignHCenter);
  command_palette_->layout()->addWidget(new TerminalCommandPaletteView(
      view_model_.commandPaletteIsShowing, view_model_.commandPaletteContext, app_,
      [this] { return state_.lastFocusedSurface(); }, *page, command_palette_));
  layers->addWidget(quick_switcher_ = makeSlot(), 0, 0, Qt::AlignTop | Qt::AlignHCenter);
  quick_switcher_->layout()->addWidget(new QuickSwitcherView(
      view_model_.quickSwitcherIsShowing, app_, [this] { return state_.lastFocusedSurface(); }, *page,
      quick_switcher_));
  layers->addWidget(update_overlay_ = makeSlot(), 0, 0, Qt::AlignBottom | Qt::AlignRight);
  return page;
}

QWidget& TerminalView::currentPage() const { return *pages_->currentWidget(); }

// The pane is chosen from the view model's tree but its leaf is looked up in the tree view, so a
// call made before setTree has caught up can find no leaf and return null.
SurfaceView* TerminalView::shownSurfaceView() const {
  if (split_tree_ == nullptr || terminal_area_->currentWidget() != split_tree_) return nullptr;
  const std::shared_ptr<SurfaceViewModel> pane = paneToShow();
  TerminalSplitLeaf* const leaf = pane ? split_tree_->leafOf(*pane) : nullptr;
  return leaf != nullptr ? &leaf->surfaceView() : nullptr;
}

std::size_t TerminalView::surfaceViewCount() const {
  if (split_tree_ == nullptr) return 0;
  const SurfaceTree& tree = split_tree_->tree();
  return static_cast<std::size_t>(std::ranges::distance(tree.begin(), tree.end()));
}

std::optional<Size> TerminalView::idealSize() const {
  const std::shared_ptr<SurfaceViewModel> last = state_.lastFocusedSurface();
  if (!last || !last->initialSize) return std::nullopt;
  return Size{last->initialSize->width, last->initialSize->height + heightAbovePanes()};
}

// A debug build's warning and the folder strip, which shows once a pane has
// focus: on the window's first turns, after the window took its size.
int TerminalView::heightAbovePanes() const {
  // isHidden rather than isVisible, since the height is asked for before the window shows, when
  // isVisible is false for all its widgets.
  const bool warned = debug_build_warning_ != nullptr && !debug_build_warning_->isHidden();
  return (warned ? debug_build_warning_->sizeHint().height() : 0) + strip_->shownHeight();
}

void TerminalView::showPage() {
  switch (app_.readiness.get()) {
    case App::Readiness::loading:
      pages_->setCurrentWidget(loading_);
      break;
    case App::Readiness::error:
      pages_->setCurrentWidget(error_);
      break;
    case App::Readiness::ready:
      pages_->setCurrentWidget(ready_);
      break;
  }
  // Needed on the way out of ready as well: it clears tree_shown_, so that the next ready counts
  // as a new appearance.
  refreshTerminalArea();
}

void TerminalView::refreshTerminalArea() {
  const bool showsTree = app_.readiness.get() == App::Readiness::ready && view_model_.isFrontTab.get();
  if (showsTree && split_tree_ == nullptr) {
    split_tree_ = new TerminalSplitTreeView(
        app_, {}, [this](const TerminalSplitOperation& operation) { delegate_.performSplitOperation(operation); },
        focus_);
    terminal_area_->addWidget(split_tree_);
  }
  // Once made, the view follows the tree even behind another tab, so its
  // panes' widgets go as their panes leave.
  if (split_tree_ != nullptr) split_tree_->setTree(view_model_.surfaceTree.get());
  const bool hasPanes = showsTree && !view_model_.surfaceTree.get().isEmpty();
  terminal_area_->setCurrentWidget(hasPanes ? static_cast<QWidget*>(split_tree_) : no_pane_);
  // Looked up after the page switch above, because shownSurfaceView returns null unless the tree
  // view is the area's current widget.
  SurfaceView* const view = shownSurfaceView();
  // Only a turn from not showing to showing asks for the focus; splitting a shown tree does not
  // ask again. An empty tree in front counts as showing too, so a pane added to it later takes no
  // focus here.
  const bool appeared = showsTree && !tree_shown_;
  tree_shown_ = showsTree;
  if (appeared && TerminalViewState::takesInitialFocus(view_model_) && view != nullptr) {
    view->setFocus(Qt::OtherFocusReason);
  }
  refreshOverlays();
}

// The last focused pane while it is in the tree, else the first.
std::shared_ptr<SurfaceViewModel> TerminalView::paneToShow() const {
  const SurfaceTree& tree = view_model_.surfaceTree.get();
  const std::shared_ptr<SurfaceViewModel> last = state_.lastFocusedSurface();
  if (last && tree.contains(*last)) return last;
  return tree.surfaceAt(0);
}

void TerminalView::refreshOverlays() {
  // Goes by the last focused pane, not the current one: a palette's query field takes the focus
  // from the pane when it opens, and the slot would otherwise hide the palette at once.
  const bool focusedOnce = state_.lastFocusedSurface() != nullptr;
  command_palette_->setVisible(focusedOnce);
  quick_switcher_->setVisible(focusedOnce);
  update_overlay_->setVisible(view_model_.updateOverlayIsVisible.get());
  refreshFolderStrip();
}

void TerminalView::refreshFolderStrip() {
  const SurfaceTree& tree = view_model_.surfaceTree.get();
  std::vector<std::shared_ptr<SurfaceViewModel>> panes(tree.begin(), tree.end());
  strip_->setInputs({.path = state_.lastPwd(), .target = state_.attachTarget(tree), .panes = std::move(panes)});
}

// Climbs from the newly focused widget towards the view and accepts a leaf only as a direct child
// of the tree view. A divider, a palette field or a widget of another window matches nothing, and
// so counts as no pane.
void TerminalView::focusMoved(QWidget* now) {
  for (QWidget* widget = now; widget != nullptr && widget != this; widget = widget->parentWidget()) {
    if (widget->parentWidget() != split_tree_) continue;
    if (const auto* const leaf = dynamic_cast<const TerminalSplitLeaf*>(widget)) return focusedPaneIs(leaf->pane());
  }
  focusedPaneIs(nullptr);
}

void TerminalView::focusedPaneIs(const std::shared_ptr<SurfaceViewModel>& pane) {
  // The flag tells "no pane" from a pane that was destroyed while focused. Both lock to null, so
  // without it the loss of a dead pane's focus would look like no change, and its folder and cell
  // size would not be cleared.
  if (pane == nullptr ? !has_focused_pane_ : has_focused_pane_ && focused_pane_.lock() == pane) return;
  focused_pane_ = pane;
  has_focused_pane_ = pane != nullptr;
  state_.focusedSurfaceChanged(pane);
  focus_.focused.set({pane});
  if (pane) focus_.lastFocused.set({pane});
  if (pane) {
    focused_pwd_ = pane->pwd.observe([this](const std::optional<std::string>& pwd) {
      state_.surfacePwdChanged(pwd);
      refreshFolderStrip();
    });
    focused_cell_size_ = pane->cellSize.observe([this](const Size& size) { state_.cellSizeChanged(size); });
  } else {
    // Cut before reporting none, so that a later change in the pane left behind cannot overwrite
    // it. The last folder and the last focused pane remain in the state.
    focused_pwd_.disconnect();
    focused_cell_size_.disconnect();
    state_.surfacePwdChanged(std::nullopt);
    state_.cellSizeChanged(std::nullopt);
  }
  refreshOverlays();
}

}  // namespace vorlix::ui
