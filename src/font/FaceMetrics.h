#pragma once

// A face's own measurements, in pixels at its size, as its tables and its
// glyphs give them; y grows upwards from the baseline. Face::getMetrics
// reads them, Metrics::calc turns them into a grid's cell.

#include <optional>

namespace nimbrel::font {

// Every field, in order: X(name, type).
#define NIMBREL_FACE_METRICS_FIELDS(X)                                                     \
  X(px_per_em, double)                              /* the em */                          \
  X(cell_width, double)                             /* widest advance of U+0020..U+007E */ \
  X(ascent, double)                                 /* baseline to the line's top */      \
  X(descent, double)                                /* to its bottom: negative */         \
  X(line_gap, double)                               /* leading between lines */           \
  X(underline_position, std::optional<double>)      /* of its top */                      \
  X(underline_thickness, std::optional<double>)                                            \
  X(strikethrough_position, std::optional<double>)  /* of its top */                      \
  X(strikethrough_thickness, std::optional<double>)                                        \
  X(cap_height, std::optional<double>)                                                     \
  X(ex_height, std::optional<double>)                                                      \
  X(ascii_height, std::optional<double>)            /* box around U+0020..U+007E */       \
  X(ic_width, std::optional<double>)                /* advance of U+6C34, full width */

struct FaceMetrics {
#define NIMBREL_FACE_METRICS_FIELD(name, type) type name{};
  NIMBREL_FACE_METRICS_FIELDS(NIMBREL_FACE_METRICS_FIELD)
#undef NIMBREL_FACE_METRICS_FIELD

  friend bool operator==(const FaceMetrics&, const FaceMetrics&) = default;
};

}  // namespace nimbrel::font
