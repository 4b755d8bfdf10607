/*
 * Ties each adjust-* setting to the metric it changes through one constant table that is read in
 * two ways. adjustedMetric looks a single setting up to learn its metric, while adjustments walks
 * the whole table and gathers the modifiers a configuration has set. Both are plain scans that
 * keep no state between calls, so a row added to the table serves both at once.
 */
#include "font/Adjustments.h"

#include <array>

#include "config/Config.h"

namespace nimbrel::font {

namespace {

struct Adjustment {
  config::Key setting;
  // A pointer to member, so a row can name the field without a configuration at hand; adjustments
  // applies it to the one it is given.
  std::optional<config::MetricModifier> config::Config::*value;
  Metrics::Key metric;
};

using config::Config;
using Key = Metrics::Key;

// The three columns of a row must speak of the same setting. The compiler cannot check this, as
// all fields share one type: a mixed-up row would put one setting's modifier on another's metric.
constexpr std::array adjustment_table = {
    Adjustment{config::Key::adjust_cell_width, &Config::adjust_cell_width, Key::cell_width},
    Adjustment{config::Key::adjust_cell_height, &Config::adjust_cell_height, Key::cell_height},
    Adjustment{config::Key::adjust_font_baseline, &Config::adjust_font_baseline, Key::cell_baseline},
    Adjustment{config::Key::adjust_underline_position, &Config::adjust_underline_position, Key::underline_position},
    Adjustment{config::Key::adjust_underline_thickness, &Config::adjust_underline_thickness,
               Key::underline_thickness},
    Adjustment{config::Key::adjust_strikethrough_position, &Config::adjust_strikethrough_position,
               Key::strikethrough_position},
    Adjustment{config::Key::adjust_strikethrough_thickness, &Config::adjust_strikethrough_thickness,
               Key::strikethrough_thickness},
    Adjustment{config::Key::adjust_overline_position, &Config::adjust_overline_position, Key::overline_position},
    Adjustment{config::Key::adjust_overline_thickness, &Config::adjust_overline_thickness, Key::overline_thickness},
    Adjustment{config::Key::adjust_cursor_thickness, &Config::adjust_cursor_thickness, Key::cursor_thickness},
    Adjustment{config::Key::adjust_cursor_height, &Config::adjust_cursor_height, Key::cursor_height},
    Adjustment{config::Key::adjust_box_thickness, &Config::adjust_box_thickness, Key::box_thickness},
    Adjustment{config::Key::adjust_icon_height, &Config::adjust_icon_height, Key::icon_height},
};

}  // namespace

std::optional<Metrics::Key> adjustedMetric(config::Key setting) noexcept {
  for (const Adjustment& adjustment : adjustment_table) {
    if (adjustment.setting == setting) return adjustment.metric;
  }
  return std::nullopt;
}

Metrics::ModifierSet adjustments(const config::Config& config) noexcept {
  Metrics::ModifierSet set;
  for (const Adjustment& adjustment : adjustment_table) {
    // An unset setting puts nothing in the set, so absence stays distinct from a modifier that
    // changes nothing.
    if (const auto& modifier = config.*adjustment.value) set.put(adjustment.metric, *modifier);
  }
  return set;
}

}  // namespace nimbrel::font
