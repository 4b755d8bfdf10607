#pragma once

// What holds a window's right sidebar, over the window's colour, and binds
// the sidebar to the window (the tab page) it is in: at every change of its
// parent, that window becomes the sidebar model's host window (none when it
// is in none), and while it is in one the window's agent and the sidebar
// are registered under it. Registering again replaces, so nothing is
// unregistered here; the registries forget a window as it closes. The
// sidebar's view is made once and kept across the host's rebuilds. Main
// thread.

#include <memory>

#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/sidebar/RightSidebarViewModel.h"
#include "ui/kit/SidebarHostingView.h"
#include "ui/terminal/sidebar/RightSidebarHeader.h"
#include "ui/terminal/sidebar/RightSidebarViewRegistry.h"
#include "ui/terminal/sidebar/TerminalRightSidebarView.h"

namespace vorlix::ui {

class TerminalRightSidebarHostingView final : public SidebarHostingView {
 public:
  struct Services {
    RightSidebarViewRegistry& views = RightSidebarViewRegistry::shared();
    AgentManagerRegistry& agents = AgentManagerRegistry::shared();
    // Empty: the actions of the host window's controller.
    RightSidebarHeader::ActionDispatch dispatch = {};
  };

  explicit TerminalRightSidebarHostingView(std::shared_ptr<RightSidebarViewModel> model, QWidget* parent = nullptr)
      : TerminalRightSidebarHostingView(std::move(model), Services{}, parent) {}
  TerminalRightSidebarHostingView(std::shared_ptr<RightSidebarViewModel> model, Services services,
                                  QWidget* parent = nullptr);
  // The sidebar's pages go before the model they show.
  ~TerminalRightSidebarHostingView() override;
  TerminalRightSidebarHostingView(const TerminalRightSidebarHostingView&) = delete;
  TerminalRightSidebarHostingView& operator=(const TerminalRightSidebarHostingView&) = delete;

  RightSidebarViewModel& viewModel() const { return *state_->model; }
  TerminalRightSidebarView& sidebarView() const { return *state_->view; }

 protected:
  bool event(QEvent* event) override;

 private:
  struct State {
    std::shared_ptr<RightSidebarViewModel> model;
    Services services;
    // Made by the first build; owned by the host's content.
    TerminalRightSidebarView* view = nullptr;
  };

  TerminalRightSidebarHostingView(std::shared_ptr<State> state, QWidget* parent);
  static Rebuild rootOf(const std::shared_ptr<State>& state);
  void bindToWindow();

  std::shared_ptr<State> state_;
};

// The right sidebar's host at or under `widget`, depth first with `widget`
// itself first; none when there is none.
TerminalRightSidebarHostingView* findRightSidebarHostingView(QWidget* widget);

}  // namespace vorlix::ui
