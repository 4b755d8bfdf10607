#include "ui/app/QueuePanelCommands.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/NotificationCenter.h"
#include "base/WindowId.h"
#include "platform/WindowSystem.h"
#include "terminal/queue/QueueSidebarViewModel.h"
#include "terminal/sidebar/RightSidebarPanelRegistry.h"
#include "terminal/windows/TerminalController.h"
#include "ui/app/ControlCommands.h"

namespace vorlix::ui {
namespace {

// The key window when it is a terminal window, else the one new tabs join.
PlatformWindow* activeTerminalWindow() {
  WindowSystem& system = WindowSystem::shared();
  for (PlatformWindow* const window : {system.keyWindow(), system.mainWindow()}) {
    if (window != nullptr && BaseTerminalController::controllerOf(*window) != nullptr) return window;
  }
  TerminalController* const parent = TerminalController::preferredParent();
  return parent != nullptr ? parent->window() : nullptr;
}

// The panel model of each window asked about, until the window closes:
// the model holds the window's panes, which must go with it.
class QueuePanels {
 public:
  // Never removed: the holder lives with the process.
  QueuePanels() {
    NotificationCenter::shared().addObserver(WindowSystem::windowWillClose, nullptr,
                                                        [this](const Notification& note) {
                                                          const auto* const window =
                                                              static_cast<const PlatformWindow*>(note.sender);
                                                          if (window != nullptr) panels_.erase(window->id());
                                                        });
  }

  QueueSidebarViewModel* of(PlatformWindow& window) {
    std::shared_ptr<SidebarVMBase>& panel = panels_[window.id()];
    if (panel == nullptr) {
      panel = RightSidebarPanelRegistry::shared().makePanel(RightSidebarTab::queue, {.hostWindow = &window});
      if (panel != nullptr) panel->setHostWindow(&window);
    }
    return dynamic_cast<QueueSidebarViewModel*>(panel.get());
  }

 private:
  std::map<WindowId, std::shared_ptr<SidebarVMBase>> panels_;
};

QueueSidebarViewModel* panelOf(PlatformWindow& window) {
  // Emptied as the windows close, before the application quits.
  static auto* const panels = new QueuePanels;
  return panels->of(window);
}

std::optional<std::string> applySettings(const Json& request, QueueSidebarViewModel& panel) {
  if (const auto scope = request.find("scope"); scope != request.end()) {
    const std::optional<QueueSidebarViewModel::Scope> parsed =
        scope->is_string() ? fromRawValue<QueueSidebarViewModel::Scope>(scope->get<std::string>()) : std::nullopt;
    if (!parsed) return "scope is tab, project or global";
    panel.setScope(*parsed);
  }
  using Setter = void (QueueSidebarViewModel::*)(bool);
  const std::pair<const char*, Setter> flags[] = {{"autoRun", &QueueSidebarViewModel::setAutoRun},
                                                  {"pressEnter", &QueueSidebarViewModel::setPressEnter},
                                                  {"stopOnError", &QueueSidebarViewModel::setStopOnError}};
  for (const auto& [key, set] : flags) {
    const auto given = request.find(key);
    if (given == request.end()) continue;
    if (!given->is_boolean()) return std::string(key) + " is a boolean";
    (panel.*set)(given->get<bool>());
  }
  if (const auto draft = request.find("draft"); draft != request.end()) {
    if (!draft->is_string()) return "draft is a string";
    panel.draftCommand.set(draft->get<std::string>());
  }
  return std::nullopt;
}

Json readout(const QueueSidebarViewModel& panel) {
  Json entries = Json::array();
  for (const QueueSidebarViewModel::UnifiedEntry& unified : panel.entries().get()) {
    entries.push_back({{"text", unified.entry.text}, {"pane", unified.pane.label}, {"position", unified.inPaneIndex}});
  }
  const std::optional<QueueSidebarViewModel::AbortNotice>& notice = panel.abortNotice.get();
  return {{"ok", true},
          {"targetLabel", panel.targetLabel().get()},
          {"entries", std::move(entries)},
          {"abortNotice", notice ? Json{{"exitCode", notice->exitCode}, {"droppedCount", notice->droppedCount}}
                                 : Json(nullptr)}};
}

}  // namespace

bool runQueuePanelRequest(const Json& request, TestControl::Reply& reply) {
  if (request.value("op", "") != "queuePanel") return false;
  PlatformWindow* const window = activeTerminalWindow();
  QueueSidebarViewModel* const panel = window != nullptr ? panelOf(*window) : nullptr;
  if (panel == nullptr) {
    reply(failure("no terminal window with a queue panel"));
    return true;
  }
  if (const std::optional<std::string> error = applySettings(request, *panel)) {
    reply(failure(*error));
    return true;
  }
  if (request.value("enqueue", false)) panel->enqueueDraft();
  reply(readout(*panel));
  return true;
}

}  // namespace vorlix::ui
