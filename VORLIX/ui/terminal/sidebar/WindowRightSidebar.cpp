/*
 * Finds or makes the right sidebar of a tab page. The page itself is the only record of it:
 * windowRightSidebar looks there first and builds a model and a view only when it finds none.
 */
#include "ui/terminal/sidebar/WindowRightSidebar.h"

#include <memory>
#include <optional>

#include "terminal/windows/TerminalController.h"
#include "ui/terminal/sidebar/TerminalRightSidebarHostingView.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

// Wide enough for the panels' rows and their buttons.
constexpr int sidebarWidth = 360;

}  // namespace

TerminalRightSidebarHostingView* existingWindowRightSidebar(const TabPage& page) {
  // The cast gives null for a page without a right sidebar and for one whose widget is of another
  // type.
  return dynamic_cast<TerminalRightSidebarHostingView*>(page.rightSidebar());
}

TerminalRightSidebarHostingView& windowRightSidebar(TabPage& page) {
  if (TerminalRightSidebarHostingView* const existing = existingWindowRightSidebar(page)) return *existing;
  // Stays empty when the page's controller is not a TerminalController; the model and its browser
  // scope are then made without a project.
  std::optional<UUID> projectId;
  if (const auto* const controller = dynamic_cast<const TerminalController*>(BaseTerminalController::controllerOf(page))) {
    projectId = controller->projectScope().projectId.get();
  }
  auto model = SidebarVMBase::make<RightSidebarViewModel>(projectId, BrowserScope{.projectId = projectId, .workspaceId = std::nullopt, .tabId = std::nullopt});
  auto* const host = new TerminalRightSidebarHostingView(std::move(model));
  host->setFixedWidth(sidebarWidth);
  page.setRightSidebar(host);
  return *host;
}

}  // namespace vorlix::ui
