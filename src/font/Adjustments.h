#pragma once

// The configuration's thirteen adjust-* settings and the metrics they change.

#include <optional>

#include "config/KeyTable.h"
#include "font/Metrics.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::font {

// The metric an adjust-* setting changes; nothing for any other setting.
std::optional<Metrics::Key> adjustedMetric(config::Key setting) noexcept;

// The modifiers of the adjust-* settings the configuration has.
Metrics::ModifierSet adjustments(const config::Config& config) noexcept;

}  // namespace nimbrel::font
