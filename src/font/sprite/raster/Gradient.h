#pragma once

// Gradient paints: a parameter t per pixel centre from linear, two-circle
// radial or sweep geometry, the colour stops around t, and the interpolation
// of 16 stop pairs at once into a batch.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "font/sprite/raster/Batch.h"
#include "font/sprite/raster/Color.h"
#include "font/sprite/raster/Point.h"
#include "font/sprite/raster/Transformation.h"

namespace nimbrel::raster {

struct GradientStop {
  Color color;
  float offset = 0;
};

// Where colours are interpolated; hue matters only for hsl, where it picks
// which way round the colour wheel the hue turns.
enum class InterpolationSpace : std::uint8_t { linear, gamma, hsl };
enum class HueMethod : std::uint8_t { shorter, longer, increasing, decreasing };

struct Interpolation {
  InterpolationSpace space = InterpolationSpace::linear;
  HueMethod hue = HueMethod::shorter;
};

// The two colours around a parameter and how far it lies from start to end.
struct StopPair {
  Color start;
  Color end;
  float factor = 0;
};

// One colour, end colour or factor per lane of a batch.
using ColorLanes = std::array<Color, batch_size>;
using FactorLanes = std::array<float, batch_size>;

class Gradient {
 public:
  enum class Kind : std::uint8_t { linear, radial, sweep };

  // Every maker sorts `stops` by offset in place, keeping the order of equal
  // offsets; the gradient borrows them. `transform` maps a pixel centre into
  // gradient space.
  static Gradient linear(Point start, Point end, std::span<GradientStop> stops, const Transformation& transform = {},
                         Interpolation interpolation = {}) noexcept;
  static Gradient radial(Point start_centre, double start_radius, Point end_centre, double end_radius,
                         std::span<GradientStop> stops, const Transformation& transform = {},
                         Interpolation interpolation = {}) noexcept;
  // The start angle is in radians.
  static Gradient sweep(Point centre, double start_angle, std::span<GradientStop> stops,
                        const Transformation& transform = {}, Interpolation interpolation = {}) noexcept;

  Kind kind() const noexcept { return kind_; }
  std::span<const GradientStop> stops() const noexcept { return stops_; }
  Interpolation interpolation() const noexcept { return interpolation_; }
  // The map from pixel centres to gradient space.
  const Transformation& transform() const noexcept { return transform_; }
  void setTransform(const Transformation& transform) noexcept { transform_ = transform; }

  // The parameter of pixel (x, y)'s centre in 0..1, or -1 where the pixel
  // gets no colour.
  float sample(std::int32_t x, std::int32_t y) const noexcept;

  // The stops around t; transparent black for a negative (or NaN) t and for
  // no stops.
  static StopPair findStops(std::span<const GradientStop> stops, float t) noexcept;

  // Interpolates lane i from starts[i] to ends[i] by factors[i]: into
  // premultiplied 0..255, or into straight working-space colour 0..1.
  static void shadeInt(IntBatch& out, Interpolation interpolation, const ColorLanes& starts, const ColorLanes& ends,
                       const FactorLanes& factors) noexcept;
  static void shadeFloat(FloatBatch& out, Interpolation interpolation, const ColorLanes& starts, const ColorLanes& ends,
                         const FactorLanes& factors) noexcept;

  // The `count` pixels from (x, y) (1 ≤ count ≤ 16) shaded into lanes
  // 0..count-1; the other lanes are transparent black.
  void shadeRunInt(IntBatch& out, std::int32_t x, std::int32_t y, std::size_t count) const noexcept;
  void shadeRunFloat(FloatBatch& out, std::int32_t x, std::int32_t y, std::size_t count) const noexcept;

 private:
  struct LinearGeometry {
    Point start;
    Point end;
  };
  // The circles and what the root search derives from them once.
  struct RadialGeometry {
    Point start_centre;
    double start_radius;
    double end_radius;
    Point centre_delta;
    double radius_delta;
    double radius_bound;  // -start_radius: the circle at t has a radius while t·radius_delta is at or above it
    double a;             // centre_delta² - radius_delta²
    double inverse_a;
  };
  struct SweepGeometry {
    Point centre;
    double start_angle;
  };
  union Geometry {
    LinearGeometry linear;
    RadialGeometry radial;
    SweepGeometry sweep;
  };

  Gradient(Kind kind, Geometry geometry, std::span<GradientStop> stops, const Transformation& transform,
           Interpolation interpolation) noexcept;

  double sampleLinear(Point p) const noexcept;
  double sampleRadial(Point p) const noexcept;
  double sampleSweep(Point p) const noexcept;
  void findRunStops(ColorLanes& starts, ColorLanes& ends, FactorLanes& factors, std::int32_t x, std::int32_t y,
                    std::size_t count) const noexcept;

  Geometry geometry_;
  Transformation transform_;
  std::span<const GradientStop> stops_;
  Kind kind_;
  Interpolation interpolation_;
};

}  // namespace nimbrel::raster
