#include "ui/app/LeftSidebars.h"

#include <memory>

#include <QtCore/QPointer>

#include "terminal/sidebar/ProjectPresenters.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/windows/TerminalController.h"
#include "ui/terminal/sidebar/TerminalSidebarView.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

// The left sidebar's width is the rail's and, while shown, the tab list's
// beside it. Collapsing removes the tab list, so the rail keeps its width.
class RailSidebarLayout final : public TerminalController::SidebarLayout {
 public:
  explicit RailSidebarLayout(TerminalSidebarView& view) : view_(&view) {}

  double sidebarWidth() const override { return view_ ? view_->sizeHint().width() : 0; }
  double rightSidebarWidth() const override { return 0; }
  bool isLeftSidebarCollapsed() const override { return view_ && view_->viewModel().isCollapsed.get(); }
  void setLeftSidebarCollapsed(bool collapsed) override {
    if (view_) view_->viewModel().isCollapsed.set(collapsed);
  }

 private:
  QPointer<TerminalSidebarView> view_;
};

TerminalSidebarView* sidebarOf(TerminalController& controller) {
  auto* const page = dynamic_cast<TabPage*>(controller.window());
  return page != nullptr ? dynamic_cast<TerminalSidebarView*>(page->leftSidebar()) : nullptr;
}

// The tab list's "Open Project Settings…" opens the sheet the projects
// registered, when they have.
TerminalSidebarViewModel::Services sidebarServices() {
  TerminalSidebarViewModel::Services services;
  services.presentProjectSettings = [](const UUID& projectId, PlatformWindow* window) {
    if (const auto& present = ProjectPresenters::shared().projectSettings) present(projectId, window);
  };
  return services;
}

}  // namespace

void installLeftSidebars() {
  TabPage::installLeftSidebarMaker([](TabPage&) -> QWidget* {
    return new TerminalSidebarView(SidebarVMBase::make<TerminalSidebarViewModel>(sidebarServices()));
  });
  TerminalController::installSidebarLayoutMaker(
      [](TerminalController& controller) -> std::unique_ptr<TerminalController::SidebarLayout> {
        TerminalSidebarView* const view = sidebarOf(controller);
        if (view == nullptr) return nullptr;
        return std::make_unique<RailSidebarLayout>(*view);
      });
}

}  // namespace vorlix::ui
