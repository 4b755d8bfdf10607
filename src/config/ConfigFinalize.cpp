// Finishing a loaded record with what depends on its surroundings and on
// other keys.

#include <algorithm>
#include <array>
#include <cmath>

#include "config/Config.h"
#include "platform/log/Log.h"

namespace nimbrel::config {

namespace {

// There is no system-wide double-click interval to read here.
constexpr std::uint32_t fallback_click_interval_ms = 500;
// A delay of exactly this length is already quiet, as only shorter ones are warned about.
constexpr Duration shortest_quiet_quit_delay = seconds(5);

// Gives each style without families its own copy of the regular list, allocated in the record's
// arena; a style that has its own families keeps them.
Result<void> fillFontFamilies(Config& config) {
  if (config.font_family.list.empty()) return {};
  for (RepeatableString* const style :
       {&config.font_family_bold, &config.font_family_italic, &config.font_family_bold_italic}) {
    if (style->list.empty()) *style = TRY(config.font_family.clone(config.arena()));
  }
  return {};
}

// Not-a-number is handled first because std::clamp would hand it back: both of its comparisons are
// false.
double clampNumber(double value, double low, double high, double not_a_number) {
  return std::isnan(value) ? not_a_number : std::clamp(value, low, high);
}

void clampRanges(Config& config) {
  for (double* const factor : {&config.mouse_scroll_multiplier.precision, &config.mouse_scroll_multiplier.discrete}) {
    *factor = clampNumber(*factor, 0.01, 10'000.0, 0.01);
  }
  config.unfocused_split_opacity = clampNumber(config.unfocused_split_opacity, 0.15, 1.0, 0.15);
  config.minimum_contrast = clampNumber(config.minimum_contrast, 1.0, 21.0, 1.0);
  // 0 leaves the size to the window system.
  if (config.window_width != 0) config.window_width = std::max(config.window_width, 10u);
  // A height of 2 becomes 4, while 0 stays 0.
  if (config.window_height != 0) config.window_height = std::max(config.window_height, 4u);
}

// Only reports: the delay itself stays as configured, and if its text cannot be formatted nothing
// is logged.
void warnShortQuitDelay(const std::optional<Duration>& delay) {
  if (!delay || delay->nanoseconds >= shortest_quiet_quit_delay.nanoseconds) return;
  std::array<char, 64> text;
  input::SpanWriter out(text);
  if (!delay->format(out)) return;
  log(Level::warning, "config",
      "quit-after-last-window-closed-delay is set to a very short value ({}), which might cause problems",
      out.written());
}

}  // namespace

// The theme is loaded first, so that the fills and clamps below work on whatever it leaves in the
// record. An error returns at once, before the record is marked as finalized, and keeps the
// changes made so far.
Result<void> Config::finalize(const Surroundings& surroundings) noexcept {
  TRY(loadTheme(surroundings));
  const LaunchOrigin origin = launchOrigin(surroundings.environment);
  TRY(fillFontFamilies(*this));
  if (term.empty()) term = "xterm-nimbrel";
  TRY(chooseShell(origin, surroundings.environment));

  if (click_repeat_interval == 0) {
    log(Level::debug, "os", "no system double-click interval, using {}ms", fallback_click_interval_ms);
    click_repeat_interval = fallback_click_interval_ms;
  }
  clampRanges(*this);
  // The built-in URL matcher comes first, unless the list was emptied and
  // filled again.
  if (!link_url && !link.links.empty()) link.links.removeAt(0);
  warnShortQuitDelay(quit_after_last_window_closed_delay);
  if (!auto_update_channel) auto_update_channel = AutoUpdateChannel::tip;
  faint_opacity = clampNumber(faint_opacity, 0.0, 1.0, 1.0);
  key_remap.putRightSideFirst();
  _finalized = true;
  return {};
}

}  // namespace nimbrel::config
