#include "terminal/windows/ControllerActions.h"

#include <map>
#include <utility>

#include "terminal/windows/TerminalController.h"

namespace vorlix::ControllerActions {
namespace {

std::map<std::string, Action, std::less<>>& actions() {
  static std::map<std::string, Action, std::less<>> table{
      {"toggleFloatingPane:", [](TerminalController& controller) { controller.toggleFloatingPane(); }},
      {"returnToDefaultSize:", [](TerminalController& controller) { controller.returnToDefaultSize(); }},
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
