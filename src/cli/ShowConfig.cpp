/*
 * Picks a configuration, the defaults or the loaded one, and formats it as file text through the
 * pager. Building comes first, so an error there returns before a pager is involved.
 */
#include "cli/ShowConfig.h"

#include "cli/Pager.h"
#include "config/ConfigFormat.h"

namespace nimbrel::cli::showConfig {

Result<std::unique_ptr<config::Config>> configuration(const ShowConfigOptions& options,
                                                      const config::Surroundings& surroundings) noexcept {
  if (options.default_.value) return config::Config::makeDefault();
  return config::Config::load(heapAllocator(), surroundings);
}

Result<void> print(const config::Config& config, const ShowConfigOptions& options, input::Writer& out) noexcept {
  // The defaults never differ from themselves, so keeping `changes_only` on with "--default" would
  // print nothing; it is switched off there.
  return config::formatAll({.allocator = heapAllocator(),
                            .config = config,
                            .docs = options.docs.value,
                            .changes_only = options.changes_only.value && !options.default_.value},
                           out);
}

Result<std::uint8_t> run(const ShowConfigOptions& options, const config::Surroundings& surroundings) noexcept {
  const std::unique_ptr<config::Config> config = TRY(configuration(options, surroundings));
  // The callback borrows `config` and `options`, which outlive this call.
  TRY(paged(options.no_pager.value, surroundings.environment,
            [&](input::Writer& out) { return print(*config, options, out); }));
  return 0;
}

}  // namespace nimbrel::cli::showConfig
