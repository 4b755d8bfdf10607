#pragma once

// One loaded configuration of the core. The wrapper never frees its handle:
// whoever loaded it does. Main thread.

#include <nimbrel/nimbrel.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Environment.h"
#include "bridge/OverrideWriter.h"

namespace vorlix {

class Config {
 public:
  struct LoadOptions {
    // None: the core's default files.
    std::optional<std::string> path;
    bool finalize = true;
    bool applyOverrides = true;
  };

  explicit Config(nimbrel_config_t config = nullptr) : config_(config) {}

  // A new configuration loaded from the files, the command line, the files
  // they include and the overrides, its diagnostics logged; none when the
  // core could not make one. Diagnostics never fail the load.
  static nimbrel_config_t loadConfig(const LoadOptions& options, OverrideWriter& overrides,
                                     const Environment& environment = Environment::process());

  nimbrel_config_t config() const { return config_; }
  // The messages of the diagnostics, in order; empty without a handle.
  std::vector<std::string> errors() const;

 private:
  nimbrel_config_t config_;
};

}  // namespace vorlix
