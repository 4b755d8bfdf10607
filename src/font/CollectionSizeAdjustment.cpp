// Collection::sizeAdjustmentScale: how much larger a face must be drawn to
// match the primary face in one measure.

#include <cmath>

#include "font/Collection.h"

namespace nimbrel::font {

namespace {

std::optional<double> positive(const std::optional<double>& value) {
  if (value && *value > 0) return value;
  return std::nullopt;
}

double capHeight(const FaceMetrics& m) { return positive(m.cap_height).value_or(0.75 * m.ascent); }

// The measure of a face, estimated from the others when the face lacks it.
double measure(const FaceMetrics& m, SizeAdjustment adjustment) {
  switch (adjustment) {
    case SizeAdjustment::none:
      return 1;
    case SizeAdjustment::ic_width: {
      if (const auto own = positive(m.ic_width)) return *own;
      const double height = positive(m.ascii_height).value_or(1.5 * capHeight(m));
      return std::min(height, 2 * m.cell_width);
    }
    case SizeAdjustment::ex_height:
      return positive(m.ex_height).value_or(0.75 * capHeight(m));
    case SizeAdjustment::cap_height:
      return capHeight(m);
    case SizeAdjustment::line_height:
      return m.ascent - m.descent + m.line_gap;
  }
  return 1;
}

// Whether the face has the measure of its own, not by estimate.
bool hasOwn(const FaceMetrics& m, SizeAdjustment adjustment) {
  switch (adjustment) {
    case SizeAdjustment::none:
    case SizeAdjustment::line_height:
      return true;
    case SizeAdjustment::ic_width:
      return positive(m.ic_width).has_value();
    case SizeAdjustment::ex_height:
      return positive(m.ex_height).has_value();
    case SizeAdjustment::cap_height:
      return positive(m.cap_height).has_value();
  }
  return true;
}

}  // namespace

double Collection::sizeAdjustmentScale(const FaceMetrics& metrics, SizeAdjustment adjustment) noexcept {
  if (adjustment == SizeAdjustment::none) return 1;
  if (!primary_metrics_) {
    const auto primary = getFace(Index(Style::regular, 0));
    if (!primary) return 1;
    primary_metrics_ = (*primary)->getMetrics();
  }
  // ic_width falls to ex_height, then cap_height, then line_height.
  while (!hasOwn(metrics, adjustment)) adjustment = SizeAdjustment(std::to_underlying(adjustment) + 1);
  const double primary = measure(*primary_metrics_, adjustment) / primary_metrics_->px_per_em;
  const double face = measure(metrics, adjustment) / metrics.px_per_em;
  const double scale = primary / face;
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

}  // namespace nimbrel::font
