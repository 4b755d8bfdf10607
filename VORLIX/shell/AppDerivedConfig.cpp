#include "shell/AppDerivedConfig.h"

#include "bridge/TriggerShortcut.h"

namespace vorlix {
namespace {

constexpr int tab_count = 9;

}  // namespace

// The wrapper's properties give true for both without a loaded configuration.
AppDerivedConfig::AppDerivedConfig(const Config& config)
    : initialWindow(config.initialWindow()),
      shouldQuitAfterLastWindowClosed(config.shouldQuitAfterLastWindowClosed()),
      quickTerminalPosition(config.quickTerminalPosition()) {
  for (int tab = 1; tab <= tab_count; ++tab) {
    tabKeyEquivalents.push_back(shortcutTextForAction(config.config(), "goto_tab:" + std::to_string(tab)));
  }
}

}  // namespace vorlix
