#include "ui/terminal/sidebar/TerminalSidebarView.h"

#include <QtCore/QEvent>
#include <QtWidgets/QHBoxLayout>

#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "ui/terminal/sidebar/SidebarWindow.h"

namespace vorlix::ui {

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
  const bool collapsed = model_->isCollapsed.get();
  if (collapsed == (column_ == nullptr)) return;
  if (collapsed) {
    // The list may be running the click that collapsed it.
    column_->hide();
    column_->deleteLater();
    column_ = nullptr;
  } else {
    column_ = new TerminalSidebarTabListColumn(model_, list_services_, this);
    layout()->addWidget(column_);
  }
  updateGeometry();
}

bool TerminalSidebarView::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ParentChange) bindToWindow();
  // Its tab shows: the list catches up with what changed behind it.
  if (event->type() == QEvent::Show) model_->refreshIfDeferred();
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
