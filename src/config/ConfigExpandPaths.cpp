// Making a record's path values absolute once a source has been applied.

#include "config/Config.h"

namespace nimbrel::config {

Result<void> Config::expandPaths(std::string_view base, const platform::Environment& environment) noexcept {
  const std::string_view kept_base = TRY(copyText(*_arena, base));
  TRY(_replay_steps.append(*_arena, Replay::Step(Replay::Expand{kept_base})));

  const auto expand = [&](auto& value) { return value.expand(*_arena, kept_base, _diagnostics, environment); };
  if (background_image) TRY(expand(*background_image));
  TRY(expand(config_file));
  TRY(expand(custom_shader));
  if (bell_audio_path) TRY(expand(*bell_audio_path));
  return expand(gtk_custom_css);
}

}  // namespace nimbrel::config
