/*
 * Shares one State between the host and the callback that builds its content. The State is made
 * before the base class is constructed, because the base needs the callback at once. The first
 * build makes the sidebar view and later builds move it; apart from that, bindToWindow() runs at
 * construction and at each change of parent.
 */
#include "ui/terminal/sidebar/TerminalRightSidebarHostingView.h"

#include <QtCore/QEvent>
#include <QtWidgets/QVBoxLayout>

#include "ui/terminal/sidebar/SidebarWindow.h"

namespace vorlix::ui {

TerminalRightSidebarHostingView::TerminalRightSidebarHostingView(std::shared_ptr<RightSidebarViewModel> model,
                                                                 Services services, QWidget* parent)
    : TerminalRightSidebarHostingView(std::make_shared<State>(State{std::move(model), std::move(services), {}}),
                                      parent) {}

TerminalRightSidebarHostingView::TerminalRightSidebarHostingView(std::shared_ptr<State> state, QWidget* parent)
    : SidebarHostingView(rootOf(state), parent), state_(std::move(state)) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  bindToWindow();
}

// Members are destroyed before the base class, so a view left to the base would go only after
// state_ had let go of the model.
TerminalRightSidebarHostingView::~TerminalRightSidebarHostingView() { delete state_->view; }

SidebarHostingView::Rebuild TerminalRightSidebarHostingView::rootOf(const std::shared_ptr<State>& state) {
  // Each rebuild moves the one sidebar view into a fresh holder, so that
  // its pages and their state live as long as the host.
  return [weak = std::weak_ptr<State>(state)] {
    auto holder = std::make_unique<QWidget>();
    auto* const layout = new QVBoxLayout(holder.get());
    layout->setContentsMargins(0, 0, 0, 0);
    const std::shared_ptr<State> state = weak.lock();
    if (state == nullptr) return holder;
    if (state->view == nullptr) {
      RightSidebarViewModel& model = *state->model;
      RightSidebarHeader::ActionDispatch dispatch =
          state->services.dispatch ? state->services.dispatch : hostWindowActions(model);
      state->view = new TerminalRightSidebarView(model, state->services.views, std::move(dispatch));
    }
    // Adding the view takes it out of the previous holder, which must still exist here, or it
    // would have deleted the view with itself.
    layout->addWidget(state->view);
    return holder;
  };
}

bool TerminalRightSidebarHostingView::event(QEvent* event) {
  const bool handled = SidebarHostingView::event(event);
  if (event->type() == QEvent::ParentChange) bindToWindow();
  return handled;
}

void TerminalRightSidebarHostingView::bindToWindow() {
  RightSidebarViewModel& model = *state_->model;
  PlatformWindow* const window = windowContaining(this);
  // Set before the null check, so that a detached host clears the model's window too.
  model.setHostWindow(window);
  if (window == nullptr) return;
  if (AgentSidebarViewModel* const agent = model.agentViewModel()) {
    state_->services.agents.registerManager(agent->manager(), *window);
  }
  state_->services.views.registerBrowserSidebar(*window, model);
}

TerminalRightSidebarHostingView* findRightSidebarHostingView(QWidget* widget) {
  if (widget == nullptr) return nullptr;
  if (auto* const host = dynamic_cast<TerminalRightSidebarHostingView*>(widget)) return host;
  for (QObject* const child : widget->children()) {
    if (auto* const child_widget = qobject_cast<QWidget*>(child)) {
      if (TerminalRightSidebarHostingView* const found = findRightSidebarHostingView(child_widget)) return found;
    }
  }
  return nullptr;
}

}  // namespace vorlix::ui
