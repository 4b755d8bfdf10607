/*
 * Loads a core configuration from its sources in a fixed order and reports its diagnostics, to the
 * log while loading and as a list on request. The order decides which value wins, so the overrides
 * come last.
 */
#include "bridge/Config.h"

#include "base/Logger.h"
#include "base/MainThread.h"

namespace vorlix {

namespace {

const Logger config_logger{"nimbrel"};

}  // namespace

nimbrel_config_t Config::loadConfig(const LoadOptions& options, OverrideWriter& overrides,
                                    const Environment& environment) {
  assertMainThread("Config::loadConfig");
  nimbrel_config_t config = nimbrel_config_new();
  if (config == nullptr) {
    config_logger.fault("nimbrel_config_new failed");
    return nullptr;
  }
  if (options.path) {
    // A given path replaces the default files; it is not added to them.
    nimbrel_config_load_file(config, options.path->c_str());
  } else {
    nimbrel_config_load_default_files(config);
  }
  // A run from the development environment keeps its own arguments away.
  if (!environment.variable("__XCODE_BUILT_PRODUCTS_DIR_PATHS")) nimbrel_config_load_cli_args(config);
  nimbrel_config_load_recursive_files(config);
  for (const std::string& path : options.extraFiles) nimbrel_config_load_file(config, path.c_str());
  if (options.applyOverrides) {
    // When no override file was written, the configuration stays as loaded so far.
    if (const std::optional<std::string> path = overrides.writeOverrideFile()) {
      nimbrel_config_load_file(config, path->c_str());
    }
  }
  if (options.finalize) nimbrel_config_finalize(config);

  // Counted after finalizing, so that diagnostics from that step are included.
  const std::uint32_t count = nimbrel_config_diagnostics_count(config);
  if (count > 0) {
    config_logger.error("config error: {} configuration errors on reload", count);
    for (std::uint32_t i = 0; i < count; ++i) {
      config_logger.error("config error: {}", nimbrel_config_get_diagnostic(config, i).message);
    }
  }
  return config;
}

std::vector<std::string> Config::errors() const {
  assertMainThread("Config::errors");
  std::vector<std::string> messages;
  if (config_ == nullptr) return messages;
  const std::uint32_t count = nimbrel_config_diagnostics_count(config_);
  messages.reserve(count);
  // Each message is copied into a string, so the list stays usable after the handle is freed.
  for (std::uint32_t i = 0; i < count; ++i) messages.emplace_back(nimbrel_config_get_diagnostic(config_, i).message);
  return messages;
}

}  // namespace vorlix
