// The tab's own title: edited in place in the tab strip, or asked for in a
// prompt when editing cannot start.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Interaction.h"
#include "base/Task.h"
#include "platform/WindowRestoration.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

Task<void> askForTabTitle(std::weak_ptr<BaseTerminalController> weak, std::string initial) {
  std::string message = "Change Tab Title";
  std::string informative = "Leave blank to restore the default.";
  std::string placeholder;
  std::vector<std::string> buttons{"OK", "Cancel"};
  const PromptAnswer answer = co_await Interaction::shared().prompt(std::move(message), std::move(informative),
                                                                    std::move(initial), std::move(placeholder),
                                                                    std::move(buttons));
  const std::shared_ptr<BaseTerminalController> controller = weak.lock();
  if (controller == nullptr || answer.button != 0) co_return;
  controller->setTabTitleOverride(answer.text.empty() ? std::nullopt : std::optional(answer.text));
}

// The window whose strip edits `own`'s tab: the first of its group that
// shows a strip, else its own.
TerminalWindowView& editingWindow(TerminalWindowView& own) {
  const TabGroup* const group = own.tabGroup();
  if (group == nullptr) return own;
  for (const WindowId id : group->windows()) {
    PlatformWindow* const window = WindowSystem::shared().window(id);
    if (window == nullptr || !window->isDecorated()) continue;
    auto* const terminal = dynamic_cast<TerminalWindowView*>(window);
    return terminal != nullptr ? *terminal : own;
  }
  return own;
}

}  // namespace

void BaseTerminalController::changeTabTitle() {
  TerminalWindowView* const own = window();
  if (own != nullptr && editingWindow(*own).beginEditingTabTitle(own->id())) return;
  promptTabTitle();
}

bool BaseTerminalController::promptTabTitle() const {
  const TerminalWindowView* const own = window();
  // The prompt's answer changes the controller, which the window context
  // reaches as const.
  const std::shared_ptr<BaseTerminalController> self =
      std::const_pointer_cast<BaseTerminalController>(weak_from_this().lock());
  if (own == nullptr || self == nullptr) return false;
  static_cast<void>(spawn(askForTabTitle(self, titleOverride.value_or(own->title()))));
  return true;
}

bool BaseTerminalController::setTabTitleOverride(std::optional<std::string> title) const {
  auto& self = const_cast<BaseTerminalController&>(*this);
  self.titleOverride = std::move(title);
  self.updateWindowTitle();
  WindowRestoration::invalidateInstalled();
  return true;
}

}  // namespace vorlix
