/*
 * Turns a face's fractional measurements into whole-pixel cell geometry, then bends that geometry
 * by a set of modifiers. calc derives missing measurements from others and rounds the cell and
 * baseline; apply works on a copy, key by key, through the modify overload for the field's type. A
 * changed cell height makes recentre shift the baseline and lines before later keys are handled,
 * so a modifier on one of those acts on the shifted value.
 */
#include "font/Metrics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace nimbrel::font {

namespace {

using U32 = std::numeric_limits<std::uint32_t>;
using I32 = std::numeric_limits<std::int32_t>;

// A whole number of pixels that cannot go below 0 or past the type's top;
// not a number counts as 0.
std::uint32_t clampToU32(double pixels) {
  // Negated because comparisons with not a number are false; `pixels <= 0` would let it reach the
  // cast, which is undefined for it.
  if (!(pixels > 0)) return 0;
  return pixels >= double(U32::max()) ? U32::max() : std::uint32_t(pixels);
}

std::int32_t clampToI32(double pixels) {
  // std::clamp would hand not a number back unchanged.
  if (std::isnan(pixels)) return 0;
  return std::int32_t(std::clamp(pixels, double(I32::min()), double(I32::max())));
}

// Halves away from zero.
std::uint32_t nearestU32(double pixels) { return clampToU32(std::round(pixels)); }

bool valid(const std::optional<double>& value) { return value && *value > 0; }

// A negative factor counts as 0.
double factorOf(const Metrics::Modifier::Percent& percent) { return std::max(percent.factor, 0.0); }

// The sum is taken in double so that a negative amount cannot wrap: 2 with -5 gives -3, stored as
// 0. A percentage rounds, so 3 times 1.5 gives 5.
void modify(std::uint32_t& value, const Metrics::Modifier& modifier) {
  if (const auto* absolute = std::get_if<Metrics::Modifier::Absolute>(&modifier.value)) {
    value = clampToU32(double(value) + absolute->pixels);
  } else {
    value = nearestU32(value * factorOf(std::get<Metrics::Modifier::Percent>(modifier.value)));
  }
}

void modify(std::int32_t& value, const Metrics::Modifier& modifier) {
  if (const auto* absolute = std::get_if<Metrics::Modifier::Absolute>(&modifier.value)) {
    value = clampToI32(double(value) + absolute->pixels);
  } else {
    value = clampToI32(std::round(value * factorOf(std::get<Metrics::Modifier::Percent>(modifier.value))));
  }
}

// Neither rounded nor bounded here, as face_y may be negative; apply raises the sizes to 1
// afterwards.
void modify(double& value, const Metrics::Modifier& modifier) {
  if (const auto* absolute = std::get_if<Metrics::Modifier::Absolute>(&modifier.value)) {
    value += absolute->pixels;
  } else {
    value *= factorOf(std::get<Metrics::Modifier::Percent>(modifier.value));
  }
}

}  // namespace

Metrics Metrics::calc(const FaceMetrics& face) noexcept {
  // The fallbacks chain, so their order matters: an ascent of 8 alone gives cap 6, x height 4.5
  // and thickness 0.675.
  const double cap = valid(face.cap_height) ? *face.cap_height : 0.75 * face.ascent;
  const double ex = valid(face.ex_height) ? *face.ex_height : 0.75 * cap;
  const double underline_thickness = valid(face.underline_thickness) ? *face.underline_thickness : 0.15 * ex;
  const double strikethrough_thickness =
      valid(face.strikethrough_thickness) ? *face.strikethrough_thickness : underline_thickness;
  // Zero and negative positions are meaningful, so the fallback is for an absent one and valid is
  // not asked.
  const double underline_position = face.underline_position.value_or(-underline_thickness);
  // Centred on half the x height.
  const double strikethrough_position = face.strikethrough_position.value_or((ex + strikethrough_thickness) / 2);

  // The face's line, and its baseline above the line's bottom with half the
  // gap below the descent; the line is centred in the rounded cell.
  const double face_height = face.ascent - face.descent + face.line_gap;
  // For ascent 12.3, descent -3.4 and no gap, 15.7 rounds to 16; half the 0.3 difference comes off
  // 3.4, and 3.25 rounds to 3.
  const double cell_height = std::round(face_height);
  const double face_baseline = face.line_gap / 2 - face.descent;
  const double baseline = face_baseline - (cell_height - face_height) / 2;
  const double rounded_baseline = std::round(baseline);
  // Measured positions count up from the baseline, the fields down from the cell's top, hence the
  // subtractions below: 13 + 1.5 for an underline at -1.5.
  const double top_to_baseline = cell_height - rounded_baseline;

  // Rounded up, so a line is not thinner than measured: 1.05 becomes 2.
  const std::uint32_t line_thickness = std::max(1u, clampToU32(std::ceil(underline_thickness)));
  const std::uint32_t height = std::max(1u, clampToU32(cell_height));
  return {
      .cell_width = std::max(1u, nearestU32(face.cell_width)),
      .cell_height = height,
      .cell_baseline = clampToU32(rounded_baseline),
      .underline_position = nearestU32(top_to_baseline - underline_position),
      .underline_thickness = line_thickness,
      .strikethrough_position = nearestU32(top_to_baseline - strikethrough_position),
      .strikethrough_thickness = std::max(1u, clampToU32(std::ceil(strikethrough_thickness))),
      .overline_position = 0,
      .overline_thickness = line_thickness,
      .box_thickness = line_thickness,
      .cursor_thickness = 1,
      .cursor_height = height,
      .icon_height = std::max(1.0, face_height),
      .icon_height_single = std::max(1.0, (2 * cap + face_height) / 3),
      .face_width = std::max(1.0, face.cell_width),
      .face_height = std::max(1.0, face_height),
      .face_y = rounded_baseline - face_baseline,
  };
}

Metrics Metrics::apply(const ModifierSet& modifiers) const noexcept {
  Metrics result = *this;
  for (std::size_t index = 0; index < key_count; ++index) {
    const Key key = Key(index);
    const std::optional<Modifier>& modifier = modifiers.get(key);
    if (!modifier) continue;
    const std::uint32_t old_height = result.cell_height;
    switch (key) {
#define NIMBREL_METRICS_MODIFY(name, type) \
  case Key::name:                          \
    modify(result.name, *modifier);        \
    break;
      NIMBREL_METRICS_FIELDS(NIMBREL_METRICS_MODIFY)
#undef NIMBREL_METRICS_MODIFY
    }
    // icon_height_single comes later in key order, so a modifier of its own applies on top of this
    // one.
    if (key == Key::icon_height) modify(result.icon_height_single, *modifier);
    if (key == Key::cell_width) result.cell_width = std::max(1u, result.cell_width);
    if (key == Key::cell_height) {
      // Raised before the comparison, so that recentre works from the height that is kept.
      result.cell_height = std::max(1u, result.cell_height);
      if (result.cell_height != old_height) result.recentre(old_height);
    }
  }
  for (std::uint32_t* thickness : {&result.underline_thickness, &result.strikethrough_thickness,
                                   &result.overline_thickness, &result.box_thickness, &result.cursor_thickness,
                                   &result.cursor_height}) {
    *thickness = std::max(1u, *thickness);
  }
  for (double* size : {&result.icon_height, &result.icon_height_single, &result.face_width, &result.face_height}) {
    *size = std::max(1.0, *size);
  }
  return result;
}

void Metrics::recentre(std::uint32_t old_height) noexcept {
  // An odd pixel goes above the line when the line sits above the centre,
  // below it otherwise.
  const double half = (double(cell_height) - double(old_height)) / 2;
  // The right side is the face_y of an exactly centred line, 0.15 for 15.7 in 16. The test has to
  // come before face_y moves.
  const bool above_centre = face_y > (double(old_height) - face_height) / 2;
  const double top = above_centre ? std::ceil(half) : std::floor(half);
  const double bottom = above_centre ? std::floor(half) : std::ceil(half);
  // The baseline and face_y count from the cell's bottom and take the bottom share, the line
  // positions the top one. From 16 to 19 a line below the centre gets 1 above and 2 below.
  cell_baseline = clampToU32(double(cell_baseline) + bottom);
  face_y += bottom;
  underline_position = clampToU32(double(underline_position) + top);
  strikethrough_position = clampToU32(double(strikethrough_position) + top);
  // Signed, so shrinking the cell can put the overline above its top.
  overline_position = clampToI32(double(overline_position) + top);
}

}  // namespace nimbrel::font
