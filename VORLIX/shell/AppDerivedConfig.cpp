#include "shell/AppDerivedConfig.h"

#include "bridge/TriggerShortcut.h"

namespace vorlix {
namespace {

constexpr int tab_count = 9;

std::string tabKeyEquivalent(nimbrel_config_t config, int tab) {
  if (config == nullptr) return {};
  const std::string action = "goto_tab:" + std::to_string(tab);
  const std::optional<KeyboardShortcut> shortcut =
      keyboardShortcutForTrigger(nimbrel_config_trigger(config, action.data(), action.size()));
  return shortcut ? shortcut->symbolString() : std::string();
}

}  // namespace

// The wrapper's properties give true for both without a loaded configuration.
AppDerivedConfig::AppDerivedConfig(const Config& config)
    : initialWindow(config.initialWindow()),
      shouldQuitAfterLastWindowClosed(config.shouldQuitAfterLastWindowClosed()),
      quickTerminalPosition(config.quickTerminalPosition()) {
  for (int tab = 1; tab <= tab_count; ++tab) tabKeyEquivalents.push_back(tabKeyEquivalent(config.config(), tab));
}

}  // namespace vorlix
