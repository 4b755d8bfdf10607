#pragma once

// The project store of the user defaults ($XDG_CONFIG_HOME) as a tool
// loads it: as the application does at launch, so the repaired list is
// stored, but handing no theme over, as a process without the
// application's core has none to reload. Flushes the defaults when it goes.

#include <optional>
#include <string>

#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/MainQueue.h"
#include "bridge/ProjectThemeOverrides.h"
#include "projects/ProjectStore.h"

namespace nimbrel::tools {

class ToolProjectStore {
 public:
  explicit ToolProjectStore(vorlix::MainQueue& queue,
                            const vorlix::Environment& environment = vorlix::Environment::process())
      : defaults_(vorlix::Defaults::standardFolder(environment), queue),
        store(vorlix::ProjectStore::Services{.defaults = &defaults_,
                                             .environment = &environment,
                                             .queue = &queue,
                                             .themes = &themes_,
                                             .reloadConfig = {}}) {}
  ~ToolProjectStore() { defaults_.flush(); }
  ToolProjectStore(const ToolProjectStore&) = delete;
  ToolProjectStore& operator=(const ToolProjectStore&) = delete;

 private:
  struct NoThemes final : vorlix::ProjectThemeOverrides {
    bool projectThemesAvailable() const override { return false; }
    std::optional<std::string> currentProjectTheme() const override { return std::nullopt; }
    void setCurrentProjectThemeSilently(std::optional<std::string>) override {}
    void setProjectTheme(std::optional<std::string>) override {}
  };

  NoThemes themes_;
  vorlix::Defaults defaults_;

 public:
  vorlix::ProjectStore store;
};

}  // namespace nimbrel::tools
