/*
 * Layers the sources on the built-in defaults: default files, then the command line, then the
 * files those name, so a later source overrides an earlier one.
 */
#include "config/Config.h"

namespace nimbrel::config {

Result<std::unique_ptr<Config>> Config::load(Allocator& backing, const Surroundings& surroundings) noexcept {
  std::unique_ptr<Config> config = TRY(makeDefault(backing));
  const platform::Environment& environment = surroundings.environment;
  TRY(config->loadDefaultFiles(environment));
  // Has to follow the default files, since the words can discard what they gave.
  TRY(config->loadCliArgs(environment));
  TRY(config->loadRecursiveFiles(environment));
  TRY(config->finalize(surroundings));
  return config;
}

}  // namespace nimbrel::config
