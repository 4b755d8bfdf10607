#pragma once

// A terminal controller's view of the sidebar models its window's views
// keep: each forwards to its model for as long as the view holds it, and
// does nothing once the model has gone with its view. Main thread.

#include <memory>

#include "terminal/sidebar/RightSidebarViewModel.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

// None for a model the window has not got, so that its commands stay
// disabled.
TerminalController::SidebarModels windowSidebarModels(const std::shared_ptr<TerminalSidebarViewModel>& tabs,
                                                      const std::shared_ptr<RightSidebarViewModel>& right);

}  // namespace vorlix
