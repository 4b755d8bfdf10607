// The tabs' key-equivalent labels, and the check that relabels them when
// the tabs were reordered.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridge/TriggerShortcut.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Tabs past the ninth have no goto_tab binding of their own.
constexpr std::size_t labelled_tabs = 9;

// The window's tabs in tab order; the window alone outside a group.
std::vector<WindowId> tabOrderOf(const PlatformWindow& window) {
  const TabGroup* const group = window.tabGroup();
  if (group == nullptr || group->windows().empty()) return {window.id()};
  return group->windows();
}

std::size_t orderHash(const std::vector<WindowId>& tabs) {
  std::size_t hash = tabs.size();
  for (const WindowId tab : tabs) hash = hash * 1000003U ^ std::hash<std::uint64_t>{}(tab.value);
  return hash;
}

}  // namespace

void TerminalController::relabelTabs() {
  const TerminalWindowView* const own = window();
  if (own == nullptr) return;
  const std::vector<WindowId> tabs = tabOrderOf(*own);
  tabListenForFrame = tabs.size() > 1;
  std::vector<TerminalWindowView*> views;
  for (const WindowId tab : tabs) {
    auto* const view = dynamic_cast<TerminalWindowView*>(WindowSystem::shared().window(tab));
    if (view == nullptr) return;
    views.push_back(view);
  }
  const std::shared_ptr<const Config>& config = nimbrel()->config.get();
  for (std::size_t index = 0; index < views.size(); ++index) {
    const bool bindable = index < labelled_tabs && config != nullptr;
    views[index]->setKeyEquivalent(
        bindable ? shortcutTextForAction(config->config(), "goto_tab:" + std::to_string(index + 1)) : std::string());
  }
}

void TerminalController::checkTabOrder() {
  if (!tabListenForFrame || window() == nullptr) return;
  const TabGroup* const group = window()->tabGroup();
  if (group == nullptr || group->windows().empty()) return;
  const std::size_t hash = orderHash(group->windows());
  if (hash == tabWindowsHash) return;
  tabWindowsHash = hash;
  relabelTabs();
}

}  // namespace vorlix
