#pragma once

// The digest of the configuration the application delegate's own decisions
// read: whether to open a window at launch, whether to quit after the last
// window, where the quick terminal sits and the key hints of tabs 1 to 9.

#include <string>
#include <vector>

#include "bridge/Config.h"
#include "bridge/QuickTerminal.h"

namespace vorlix {

struct AppDerivedConfig {
  // What the delegate holds until a configuration is first applied.
  AppDerivedConfig() = default;
  explicit AppDerivedConfig(const Config& config);

  bool initialWindow = true;
  bool shouldQuitAfterLastWindowClosed = false;
  QuickTerminalPosition quickTerminalPosition = QuickTerminalPosition::top;
  // The glyphs of the shortcuts bound to "goto_tab:1" ... "goto_tab:9", ""
  // where none is bound.
  std::vector<std::string> tabKeyEquivalents;

  friend bool operator==(const AppDerivedConfig&, const AppDerivedConfig&) = default;
};

}  // namespace vorlix
