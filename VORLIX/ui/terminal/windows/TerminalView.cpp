#include "ui/terminal/windows/TerminalView.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedLayout>
#include <utility>

#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/surface/SurfaceRepresentable.h"
#include "ui/surface/SurfaceScrollView.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/windows/DebugBuildWarningView.h"
#include "ui/terminal/windows/ErrorView.h"

namespace vorlix::ui {
namespace {

// An empty place another view fills through its layout.
QWidget* makeSlot() {
  auto* const slot = new QWidget;
  auto* const layout = new QVBoxLayout(slot);
  layout->setContentsMargins(0, 0, 0, 0);
  return slot;
}

}  // namespace

TerminalView::TerminalView(const TerminalContent& content, QWidget* parent, std::int32_t buildMode)
    : QWidget(parent),
      app_(content.app),
      view_model_(content.viewModel),
      state_(&content.delegate),
      pages_(new QStackedLayout(this)),
      loading_(new QLabel(QStringLiteral("Loading"))),
      error_(new ErrorView) {
  ready_ = makeReadyPage(buildMode);
  static_cast<QLabel*>(loading_)->setAlignment(Qt::AlignCenter);
  pages_->addWidget(loading_);
  pages_->addWidget(error_);
  pages_->addWidget(ready_);
  focus_changed_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
  readiness_ = app_.readiness.observe([this](App::Readiness) { showPage(); });
  surface_tree_ = view_model_.surfaceTree.changed.connect([this](const SurfaceTree&) { refreshTerminalArea(); });
  is_front_tab_ = view_model_.isFrontTab.changed.connect([this](bool) { refreshTerminalArea(); });
  update_overlay_visible_ = view_model_.updateOverlayIsVisible.observe([this](bool) { refreshOverlays(); });
}

// The panes' widgets go with the view's children, after it stopped
// following the focus their going moves.
TerminalView::~TerminalView() { disconnect(focus_changed_); }

QWidget* TerminalView::makeReadyPage(std::int32_t buildMode) {
  auto* const page = new QWidget;
  auto* const column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (DebugBuildWarningView::shownFor(buildMode)) column->addWidget(debug_build_warning_ = new DebugBuildWarningView);
  column->addWidget(folder_strip_ = makeSlot());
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
  layers->addWidget(quick_switcher_ = makeSlot(), 0, 0, Qt::AlignTop | Qt::AlignHCenter);
  layers->addWidget(update_overlay_ = makeSlot(), 0, 0, Qt::AlignBottom | Qt::AlignRight);
  return page;
}

QWidget& TerminalView::currentPage() const { return *pages_->currentWidget(); }

SurfaceView* TerminalView::shownSurfaceView() const {
  QWidget* const shown = terminal_area_->currentWidget();
  return shown == no_pane_ ? nullptr : &static_cast<SurfaceScrollView*>(shown)->surfaceView();
}

std::optional<Size> TerminalView::idealSize() const {
  const std::shared_ptr<SurfaceViewModel> last = state_.lastFocusedSurface();
  return last ? last->initialSize : std::nullopt;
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
  refreshTerminalArea();
}

void TerminalView::refreshTerminalArea() {
  forgetRemovedPanes();
  const bool showsTree = app_.readiness.get() == App::Readiness::ready && view_model_.isFrontTab.get();
  const std::shared_ptr<SurfaceViewModel> pane = showsTree ? paneToShow() : nullptr;
  SurfaceView* const view = pane ? &surfaceViewFor(pane) : nullptr;
  terminal_area_->setCurrentWidget(view != nullptr ? view->parentWidget() : no_pane_);
  const bool appeared = showsTree && !tree_shown_;
  tree_shown_ = showsTree;
  if (appeared && TerminalViewState::takesInitialFocus(view_model_) && view != nullptr) {
    view->setFocus(Qt::OtherFocusReason);
  }
  refreshOverlays();
}

// Until the split view lays out several panes, a tree of several shows one
// of them: the last focused while it is in the tree, else the first.
std::shared_ptr<SurfaceViewModel> TerminalView::paneToShow() const {
  const SurfaceTree& tree = view_model_.surfaceTree.get();
  const std::shared_ptr<SurfaceViewModel> last = state_.lastFocusedSurface();
  if (last && tree.contains(*last)) return last;
  return tree.surfaceAt(0);
}

SurfaceView& TerminalView::surfaceViewFor(const std::shared_ptr<SurfaceViewModel>& pane) {
  SurfaceView*& view = surface_views_[pane.get()];
  if (view == nullptr) {
    view = new SurfaceView(pane);
    view->useMenuShortcuts(&app_.menuShortcutManager());
    terminal_area_->addWidget(SurfaceRepresentable::make({double(area_->width()), double(area_->height())}, view));
  }
  return *view;
}

void TerminalView::forgetRemovedPanes() {
  const SurfaceTree& tree = view_model_.surfaceTree.get();
  std::erase_if(surface_views_, [&](const auto& entry) {
    SurfaceView* const view = entry.second;
    if (tree.contains(*view->model())) return false;
    QWidget* const container = view->parentWidget();
    terminal_area_->removeWidget(container);
    container->hide();
    // The pane may be what asked for its removal, from its own handler.
    container->deleteLater();
    return true;
  });
}

void TerminalView::refreshOverlays() {
  const bool focusedOnce = state_.lastFocusedSurface() != nullptr;
  command_palette_->setVisible(focusedOnce);
  quick_switcher_->setVisible(focusedOnce);
  update_overlay_->setVisible(view_model_.updateOverlayIsVisible.get());
}

void TerminalView::focusMoved(QWidget* now) {
  for (QWidget* widget = now; widget != nullptr && widget != this; widget = widget->parentWidget()) {
    if (widget->parentWidget() != area_ || widget == no_pane_) continue;
    return focusedPaneIs(static_cast<SurfaceScrollView*>(widget)->surfaceView().model());
  }
  focusedPaneIs(nullptr);
}

void TerminalView::focusedPaneIs(const std::shared_ptr<SurfaceViewModel>& pane) {
  if (pane == nullptr ? !has_focused_pane_ : has_focused_pane_ && focused_pane_.lock() == pane) return;
  focused_pane_ = pane;
  has_focused_pane_ = pane != nullptr;
  state_.focusedSurfaceChanged(pane);
  if (pane) {
    focused_pwd_ = pane->pwd.observe([this](const std::optional<std::string>& pwd) { state_.surfacePwdChanged(pwd); });
    focused_cell_size_ = pane->cellSize.observe([this](const Size& size) { state_.cellSizeChanged(size); });
  } else {
    focused_pwd_.disconnect();
    focused_cell_size_.disconnect();
    state_.surfacePwdChanged(std::nullopt);
    state_.cellSizeChanged(std::nullopt);
  }
  refreshOverlays();
}

}  // namespace vorlix::ui
