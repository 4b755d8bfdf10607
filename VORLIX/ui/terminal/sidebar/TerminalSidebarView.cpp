#include "ui/terminal/sidebar/TerminalSidebarView.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <utility>

#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "ui/terminal/sidebar/SidebarWindow.h"

namespace vorlix::ui {
namespace {

// The one sidebar out of sight that keeps its list: the one whose tab was
// shown last, so that going back to it (switching to and fro between two
// tabs) finds its list made.
QPointer<TerminalSidebarView>& keptOutOfSight() {
  static QPointer<TerminalSidebarView> kept;
  return kept;
}

}  // namespace

TerminalSidebarView::TerminalSidebarView(std::shared_ptr<TerminalSidebarViewModel> model,
                                         ProjectRailColumn::Services services, QWidget* parent,
                                         TerminalSidebarTabListContent::Services listServices)
    : QWidget(parent),
      model_(std::move(model)),
      rail_(new ProjectRailColumn(model_, std::move(services))),
      list_services_(std::move(listServices)) {
  setObjectName(QStringLiteral("terminal-sidebar"));
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(rail_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  collapsed_ = model_->isCollapsed.observe([this](const bool&) { followCollapse(); });
  followCollapse();
  bindToWindow();
}

TerminalSidebarTabListColumn* TerminalSidebarView::tabListColumn() const {
  return static_cast<TerminalSidebarTabListColumn*>(column_);
}

void TerminalSidebarView::followCollapse() {
  // Out of sight, the list keeps no rows: a window's every tab holding a
  // row for every tab costs the square of the tab count.
  const bool collapsed = model_->isCollapsed.get() || (out_of_sight_ && keptOutOfSight() != this);
  if (collapsed == (column_ == nullptr)) return;
  if (collapsed) {
    // Shown again, the list takes back the focus its page would have given
    // it (its scroll probe brings back the window's scroll offset).
    list_held_focus_ = out_of_sight_ && holdsPageFocus(*column_);
    // The list may be running the click that collapsed it.
    column_->hide();
    column_->deleteLater();
    column_ = nullptr;
  } else {
    column_ = new TerminalSidebarTabListColumn(model_, list_services_, this);
    layout()->addWidget(column_);
    // Made while its tab shows, it shows with it, not a turn later.
    if (isVisible()) {
      column_->show();
      layout()->activate();
      if (std::exchange(list_held_focus_, false)) tabListColumn()->content().setFocus(Qt::OtherFocusReason);
    }
  }
  updateGeometry();
}

// The page's focus widget is the one it gives the focus back to when it
// shows again.
bool TerminalSidebarView::holdsPageFocus(const QWidget& part) const {
  const auto* const page = dynamic_cast<const QWidget*>(bound_);
  const QWidget* const focused = page != nullptr ? page->focusWidget() : nullptr;
  return focused != nullptr && (focused == &part || part.isAncestorOf(focused));
}

bool TerminalSidebarView::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ParentChange) bindToWindow();
  // Its tab shows: the list catches up with what changed behind it.
  if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
    out_of_sight_ = event->type() == QEvent::Hide;
    QPointer<TerminalSidebarView>& kept = keptOutOfSight();
    if (out_of_sight_) {
      // The one kept before lets its list go.
      if (TerminalSidebarView* const before = std::exchange(kept, this); before != nullptr && before != this) {
        before->followCollapse();
      }
    } else {
      if (kept == this) kept = nullptr;
      model_->refreshIfDeferred();
    }
    followCollapse();
  }
  return handled;
}

void TerminalSidebarView::bindToWindow() {
  PlatformWindow* const window = windowContaining(this);
  if (window == bound_) return;
  bound_ = window;
  // The sequence of the model's attachment, each time the window changes.
  model_->setHostWindow(window);
  model_->removeWindowObservers();
  model_->installWindowObservers();
  model_->bindHostScope();
  model_->refresh();
}

}  // namespace vorlix::ui
