/*
 * Loads either the named file or the user's configuration, writes the diagnostics gathered on the
 * way, and turns their presence into status 1 or 0. A failure to resolve, load or write leaves
 * through TRY as an error instead of a status.
 */
#include "cli/ValidateConfig.h"

#include <array>
#include <climits>
#include <memory>

#include "config/Config.h"

namespace nimbrel::cli::validateConfig {

namespace {

Result<std::unique_ptr<config::Config>> loadOneFile(std::string_view file, const Surroundings& surroundings) {
  std::array<char, PATH_MAX> buffer;
  const std::string_view path = TRY(surroundings.working_directory.realPath(file, buffer));
  const platform::Environment& environment = surroundings.config.environment;
  std::unique_ptr<config::Config> config = TRY(config::Config::makeDefault());
  // The file is loaded before its includes, so its own problems are printed first.
  TRY(config->loadFile(path, environment));
  TRY(config->loadRecursiveFiles(environment));
  TRY(config->finalize(surroundings.config));
  return config;
}

}  // namespace

Result<std::uint8_t> run(std::optional<std::string_view> file, const Surroundings& surroundings,
                         input::Writer& out) noexcept {
  const std::unique_ptr<config::Config> config =
      file ? TRY(loadOneFile(*file, surroundings)) : TRY(config::Config::load(heapAllocator(), surroundings.config));
  const auto diagnostics = config->_diagnostics.diagnostics();
  for (const config::Diagnostic& diagnostic : diagnostics) {
    TRY(diagnostic.format(out));
    TRY(out.write("\n"));
  }
  return diagnostics.empty() ? 0 : 1;
}

}  // namespace nimbrel::cli::validateConfig
