#include "terminal/windows/ControllerActions.h"

#include <map>
#include <utility>

#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix::ControllerActions {
namespace {

// The core answers with its request for a tab, which opens it.
void askCoreForTab(TerminalController& controller) {
  const std::shared_ptr<SurfaceViewModel> focused = controller.focusedSurface();
  if (focused != nullptr && focused->surface() != nullptr) controller.nimbrel()->newTab(focused->surface());
}

std::map<std::string, Action, std::less<>>& actions() {
  static std::map<std::string, Action, std::less<>> table{
      {"toggleFloatingPane:", [](TerminalController& controller) { controller.toggleFloatingPane(); }},
      {"returnToDefaultSize:", [](TerminalController& controller) { controller.returnToDefaultSize(); }},
      {"newTab:", askCoreForTab},
      {"newWindowForTab:", askCoreForTab},
      {"closeTab:", [](TerminalController& controller) { controller.closeTab(); }},
      {"closeOtherTabs:", [](TerminalController& controller) { controller.closeOtherTabs(); }},
      {"closeTabsOnTheRight:", [](TerminalController& controller) { controller.closeTabsOnTheRight(); }},
      {"closeWindow:", [](TerminalController& controller) { controller.closeWindow(); }},
  };
  return table;
}

}  // namespace

bool answers(std::string_view selector) { return actions().contains(selector); }

void add(std::string selector, Action action) { actions().insert_or_assign(std::move(selector), std::move(action)); }

bool perform(TerminalController& controller, std::string_view selector) {
  const auto found = actions().find(selector);
  if (found == actions().end()) return false;
  found->second(controller);
  return true;
}

}  // namespace vorlix::ControllerActions
