#include "ui/app/LeftSidebars.h"

#include <memory>

#include <QtCore/QPointer>

#include "terminal/sidebar/ProjectPresenters.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/sidebar/WindowSidebarModels.h"
#include "terminal/windows/TerminalController.h"
#include "ui/terminal/sidebar/TerminalRightSidebarHostingView.h"
#include "ui/terminal/sidebar/TerminalSidebarLayoutView.h"
#include "ui/terminal/sidebar/TerminalSidebarView.h"
#include "ui/terminal/sidebar/WindowRightSidebar.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

// The controller's view of its page's layout, for as long as the page
// keeps it.
class PageSidebarLayout final : public TerminalController::SidebarLayout {
 public:
  explicit PageSidebarLayout(TerminalSidebarLayoutView& view) : view_(&view) {}

  // With their handles: the window grows by all the sidebars take.
  double sidebarWidth() const override { return view_ ? view_->state().presentation().leftExtent() : 0; }
  double rightSidebarWidth() const override { return view_ ? view_->state().presentation().rightExtent() : 0; }
  bool isLeftSidebarCollapsed() const override { return view_ && view_->state().isLeftSidebarCollapsed(); }
  bool isRightSidebarCollapsed() const override { return view_ && view_->state().isRightSidebarCollapsed(); }
  bool isPaneFullscreen() const override { return view_ && view_->state().isPaneFullscreen(); }
  void setLeftSidebarCollapsed(bool collapsed) override {
    if (view_) view_->state().setLeftSidebarCollapsed(collapsed);
  }
  void setRightSidebarCollapsed(bool collapsed) override {
    if (view_) view_->state().setRightSidebarCollapsed(collapsed);
  }
  void setPaneFullscreen(bool fullscreen) override {
    if (view_) view_->state().setPaneFullscreen(fullscreen);
  }

 private:
  QPointer<TerminalSidebarLayoutView> view_;
};

TerminalSidebarLayoutView* layoutOf(TabPage& page) {
  return dynamic_cast<TerminalSidebarLayoutView*>(page.sidebarArrangement());
}

// The models the page's sidebar views keep, for the page's controller.
TerminalController::SidebarModels pageSidebarModels(TabPage& page) {
  std::shared_ptr<TerminalSidebarViewModel> tabs;
  if (const auto* const view = dynamic_cast<const TerminalSidebarView*>(page.leftSidebar())) {
    tabs = std::static_pointer_cast<TerminalSidebarViewModel>(view->viewModel().shared_from_this());
  }
  std::shared_ptr<RightSidebarViewModel> right;
  if (const TerminalRightSidebarHostingView* const view = existingWindowRightSidebar(page)) {
    right = std::static_pointer_cast<RightSidebarViewModel>(view->viewModel().shared_from_this());
  }
  return windowSidebarModels(tabs, right);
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
  TabPage::installSidebarArrangementMaker([](TabPage& page, QWidget* leftSidebar) -> TabPage::SidebarArrangement* {
    QPointer<TerminalSidebarView> tabs = dynamic_cast<TerminalSidebarView*>(leftSidebar);
    TerminalSidebarLayoutView::Options options;
    options.showLeftRailOnly = [tabs](bool railOnly) {
      if (tabs) tabs->viewModel().isCollapsed.set(railOnly);
    };
    // Made in the page, so that the left sidebar finds its window as it
    // moves in.
    return new TerminalSidebarLayoutView(leftSidebar, nullptr, nullptr, std::move(options), &page);
  });
  TerminalController::installSidebarLayoutMaker(
      [](TerminalController& controller) -> std::unique_ptr<TerminalController::SidebarLayout> {
        auto* const page = dynamic_cast<TabPage*>(controller.window());
        TerminalSidebarLayoutView* const layout = page != nullptr ? layoutOf(*page) : nullptr;
        if (layout == nullptr) return nullptr;
        // Every standard window shows its right sidebar from the start.
        windowRightSidebar(*page);
        return std::make_unique<PageSidebarLayout>(*layout);
      });
  // After the layout's, which gives the page its right sidebar.
  TerminalController::installSidebarModelsMaker([](TerminalController& controller) {
    auto* const page = dynamic_cast<TabPage*>(controller.window());
    return page != nullptr ? pageSidebarModels(*page) : TerminalController::SidebarModels{};
  });
}

}  // namespace vorlix::ui
