#pragma once

// The cell geometry of a grid: cell size, baseline, the lines drawn across
// cells, cursor and icon sizes and the face's own box. Integer fields are
// whole pixels; positions count down from the top of the cell unless said.
// calc derives it from the primary face's measurements, apply then brings
// in the user's adjustments.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "config/MetricModifier.h"
#include "font/FaceMetrics.h"

namespace nimbrel::font {

// Every field, in key order: X(name, type).
#define NIMBREL_METRICS_FIELDS(X)                                                             \
  X(cell_width, std::uint32_t)              /* at least 1 */                                   \
  X(cell_height, std::uint32_t)             /* at least 1 */                                   \
  X(cell_baseline, std::uint32_t)           /* from the cell's bottom up to the baseline */    \
  X(underline_position, std::uint32_t)      /* of its top */                                   \
  X(underline_thickness, std::uint32_t)                                                        \
  X(strikethrough_position, std::uint32_t)  /* of its top */                                   \
  X(strikethrough_thickness, std::uint32_t)                                                    \
  X(overline_position, std::int32_t)        /* of its top */                                   \
  X(overline_thickness, std::uint32_t)                                                         \
  X(box_thickness, std::uint32_t)           /* of box-drawing lines */                         \
  X(cursor_thickness, std::uint32_t)        /* of bar and outline cursors */                   \
  X(cursor_height, std::uint32_t)                                                              \
  X(icon_height, double)                    /* the most an icon glyph may take */              \
  X(icon_height_single, double)             /* ... when held to one cell */                    \
  X(face_width, double)                     /* the face's cell width, unrounded */             \
  X(face_height, double)                    /* the face's line, unrounded */                   \
  X(face_y, double)                         /* its bottom above the cell's bottom */

struct Metrics {
#define NIMBREL_METRICS_FIELD(name, type) type name{};
  NIMBREL_METRICS_FIELDS(NIMBREL_METRICS_FIELD)
#undef NIMBREL_METRICS_FIELD

#define NIMBREL_METRICS_KEY(name, type) name,
  enum class Key : std::uint8_t { NIMBREL_METRICS_FIELDS(NIMBREL_METRICS_KEY) };
#undef NIMBREL_METRICS_KEY
#define NIMBREL_METRICS_COUNT(name, type) +1
  static constexpr std::size_t key_count = 0 NIMBREL_METRICS_FIELDS(NIMBREL_METRICS_COUNT);
#undef NIMBREL_METRICS_COUNT

  // A percentage of the value or a number of pixels added to it.
  using Modifier = config::MetricModifier;

  // At most one modifier per key, applied in key order.
  class ModifierSet {
   public:
    void put(Key key, Modifier modifier) noexcept { modifiers_[std::size_t(key)] = modifier; }
    const std::optional<Modifier>& get(Key key) const noexcept { return modifiers_[std::size_t(key)]; }

   private:
    std::array<std::optional<Modifier>, key_count> modifiers_;
  };

  [[nodiscard]] static Metrics calc(const FaceMetrics& face) noexcept;
  [[nodiscard]] Metrics apply(const ModifierSet& modifiers) const noexcept;

  friend bool operator==(const Metrics&, const Metrics&) = default;

 private:
  // Keeps the face's line centred in a cell that changed from `old_height`.
  void recentre(std::uint32_t old_height) noexcept;
};

}  // namespace nimbrel::font
