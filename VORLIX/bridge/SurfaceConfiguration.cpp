/*
 * Converts between a pane's configuration and the core's record. Going out, the record borrows its
 * strings from the configuration and its platform part from the host, so both must outlive its
 * use. Coming in, every string is copied and checked, so nothing points back into the core's
 * memory.
 */
#include "bridge/SurfaceConfiguration.h"

#include "base/MainThread.h"
#include "base/Utf8.h"

namespace vorlix {

namespace {

// Absent text becomes null, while an empty string stays a pointer to an empty string.
const char* textOrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

std::optional<std::string> decoded(const char* text) {
  if (text == nullptr) return std::nullopt;
  std::string copy(text);
  if (!isValidUtf8(copy)) return std::nullopt;
  return copy;
}

}  // namespace

// Starts from the core's own defaults and overwrites fields from there.
CoreSurfaceRecord::CoreSurfaceRecord(const SurfaceConfiguration& configuration, SurfaceHost& host)
    : config_(nimbrel_surface_config_new()) {
  assertMainThread("SurfaceConfiguration::withCoreConfiguration");
  host.fill(config_);
  // The scale of the screen is unknown here; the view sets it once shown.
  config_.scale_factor = 1.0;
  // An absent size is passed as 0.
  config_.font_size = configuration.fontSize.value_or(0.0f);
  config_.wait_after_command = configuration.waitAfterCommand;
  config_.context = configuration.context;
  config_.working_directory = textOrNull(configuration.workingDirectory);
  config_.command = textOrNull(configuration.command);
  config_.initial_input = textOrNull(configuration.initialInput);
  environment_.reserve(configuration.environmentVariables.size());
  for (const auto& [key, value] : configuration.environmentVariables) {
    environment_.push_back(nimbrel_env_var_s{key.c_str(), value.c_str()});
  }
  // The address is taken after the last push_back, since growth could move the pairs.
  config_.env_vars = environment_.empty() ? nullptr : environment_.data();
  config_.env_var_count = environment_.size();
}

// The size is stored as given, so a 0 from the core becomes a present 0, not an absent size.
SurfaceConfiguration::SurfaceConfiguration(const nimbrel_surface_config_s& core)
    : fontSize(core.font_size),
      workingDirectory(decoded(core.working_directory)),
      command(decoded(core.command)),
      context(static_cast<nimbrel_surface_context_e>(core.context)) {
  assertMainThread("SurfaceConfiguration::SurfaceConfiguration");
  if (core.env_var_count == 0 || core.env_vars == nullptr) return;
  // Pairs are taken in order and a repeated key keeps its last value: K=first, then K=second,
  // leaves "second".
  for (std::size_t i = 0; i < core.env_var_count; ++i) {
    const nimbrel_env_var_s& pair = core.env_vars[i];
    std::optional<std::string> key = decoded(pair.key);
    std::optional<std::string> value = decoded(pair.value);
    // A pair the core should not send (a null pointer) is skipped like one
    // that is not UTF-8.
    if (key && value) environmentVariables.insert_or_assign(std::move(*key), std::move(*value));
  }
}

}  // namespace vorlix
