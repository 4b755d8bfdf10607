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
  return config::formatAll({.allocator = heapAllocator(),
                            .config = config,
                            .docs = options.docs.value,
                            .changes_only = options.changes_only.value && !options.default_.value},
                           out);
}

Result<std::uint8_t> run(const ShowConfigOptions& options, const config::Surroundings& surroundings) noexcept {
  const std::unique_ptr<config::Config> config = TRY(configuration(options, surroundings));
  Pager pager = Pager::openUnless(options.no_pager.value, heapAllocator(), surroundings.environment);
  const Result<void> printed = print(*config, options, pager.writer());
  const Result<void> flushed = pager.writer().flush();
  pager.close();
  TRY(printed);
  TRY(flushed);
  return 0;
}

}  // namespace nimbrel::cli::showConfig
