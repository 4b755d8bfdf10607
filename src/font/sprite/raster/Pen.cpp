/*
 * Builds the polygon that stands in for a stroke's circle and picks the run of its vertices that
 * rounds off a turn. init derives the vertex count from the tolerance and the circle's transformed
 * radius, places the vertices on the transformed circle, then gives each the edge directions to
 * its neighbours. activeRange relies on those directions turning steadily from vertex to vertex:
 * it finds both ends of the run by binary search. It needs a pen that init has built.
 */
#include "font/sprite/raster/Pen.h"

#include <cmath>
#include <numbers>

#include "font/sprite/raster/StrokeFace.h"

namespace nimbrel::raster {

namespace {

constexpr double near_unit = 1.0 / 256;

// The largest distance from the centre of the transformed circle of radius r.
double majorRadius(const Transformation& t, double r) noexcept {
  const double det = t.a * t.d - t.b * t.c;
  const bool rotation_free = (std::fabs(t.b) < near_unit && std::fabs(t.c) < near_unit) ||
                             (std::fabs(t.a) < near_unit && std::fabs(t.d) < near_unit);
  if (std::fabs(det * det - 1) < near_unit && rotation_free) return r;
  // f and g are the squared lengths of the matrix rows, and the root below is the larger singular
  // value of the matrix. The shear a = b = d = 1, c = 0 has f = 2 and g = 1, giving sqrt(1.5 +
  // hypot(0.5, 1)) = 1.618.
  const double f = t.a * t.a + t.b * t.b;
  const double g = t.c * t.c + t.d * t.d;
  return r * std::sqrt((f + g) / 2 + std::hypot((f - g) / 2, t.a * t.c + t.b * t.d));
}

// The first of `count` positions (from 0) where `below` turns false, given
// that it holds on a prefix; `count` when it always holds.
template <class Below>
std::size_t firstNotBelow(std::size_t count, Below below) noexcept {
  std::size_t low = 0;
  std::size_t high = count;
  // Positions before low are known to hold and those from high on are known or implied not to, so
  // the answer stays within low..high.
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (below(middle)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

std::size_t Pen::vertexCount(double radius, double tolerance) noexcept {
  if (tolerance >= 4 * radius) return 1;
  if (tolerance >= radius) return 4;
  // Vertices at most this angle apart leave a gap of r·(1 − cos(angle / 2)) between edge and
  // circle, which is below the tolerance. Radius 1 and tolerance 0.5 give acos(0.5) = π/3 and so 6
  // vertices.
  const double angle = std::acos(1 - tolerance / radius);
  // The angle is 0 when the quotient is too small to change 1, and NaN for a negative tolerance;
  // neither can be divided by or converted to a count.
  if (angle == 0 || std::isnan(angle)) return 4;
  const double count = std::ceil(2 * std::numbers::pi / angle);
  // A pen finer than this cannot be told from a circle at any size the
  // rasteriser can address; the cap keeps absurd widths from exhausting memory.
  constexpr double most = 1 << 16;
  std::size_t n = count >= most ? std::size_t(most) : std::size_t(count);
  // An even count gives each vertex an opposite one. The cap is even itself, so this step cannot
  // exceed it.
  if (n % 2 == 1) ++n;
  return n < 4 ? 4 : n;
}

Result<void> Pen::init(const Transformation& t, double lineWidth, double tolerance, Allocator& alloc) noexcept {
  const double r = lineWidth / 2;
  const std::size_t n = vertexCount(majorRadius(t, r), tolerance);
  GrowableArray<PenVertex> vertices;
  // Room for all n is reserved first, so the appends below need no further allocation and their
  // result can be dropped. A failure here returns before vertices_ is touched.
  if (auto reserved = vertices.reserve(alloc, n); !reserved) return reserved;
  // A mirroring transformation would reverse the order of the vertices in device space; walking
  // the circle backwards cancels that, so activeRange meets one orientation only.
  const double turn = t.a * t.d - t.b * t.c < 0 ? -1 : 1;
  for (std::size_t i = 0; i < n; ++i) {
    const double theta = turn * 2 * std::numbers::pi * double(i) / double(n);
    const double cos = r * std::cos(theta);
    const double sin = r * std::sin(theta);
    (void)vertices.append(alloc, PenVertex{.point = {t.a * cos + t.b * sin, t.c * cos + t.d * sin}, .slopeIn = {}, .slopeOut = {}});
  }
  std::span<PenVertex> v = vertices.items();
  // A second pass, because the first vertex needs the last one and the last needs the first.
  // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
  for (std::size_t i = 0; i < n; ++i) {
    const Point previous = v[(i + n - 1) % n].point;
    const Point next = v[(i + 1) % n].point;
    v[i].slopeIn = {v[i].point.x - previous.x, v[i].point.y - previous.y};
    v[i].slopeOut = {next.x - v[i].point.x, next.y - v[i].point.y};
  }
  // Vertices of an earlier init are released here, so alloc has to be the allocator they came
  // from.
  vertices_.release(alloc);
  vertices_ = std::move(vertices);
  return {};
}

Pen::Range Pen::activeRange(Point in, Point out, bool clockwise) const noexcept {
  const std::span<const PenVertex> v = vertices();
  const std::size_t n = v.size();
  // The vertex k places after or before start, cyclically; k is reduced first so that the
  // subtraction stays above zero.
  const auto at = [&](std::size_t start, std::size_t k, bool forward) -> const PenVertex& {
    return v[forward ? (start + k) % n : (start + n - k % n) % n];
  };
  if (clockwise) {
    std::size_t start = firstNotBelow(n, [&](std::size_t i) { return slopeCompare(v[i].slopeIn, in) < 0; });
    // No vertex was found up to the last, so the next one in cyclic order is vertex 0.
    if (start == n) start = 0;
    std::size_t stop = start;
    // If out comes before the edge leaving start, the turn passes no vertex, and stop = start
    // makes the range empty.
    if (slopeCompare(out, v[start].slopeOut) >= 0) {
      // The last of the vertices after start whose slopeIn is not above out.
      const std::size_t k = firstNotBelow(n - 1, [&](std::size_t i) {
        return slopeCompare(at(start, i + 1, true).slopeIn, out) <= 0;
      });
      // k is at most n − 1, so stop can only equal start when k is 0, and a long run is not
      // mistaken for an empty one.
      stop = (start + k) % n;
    }
    return {start, stop, true};
  }
  // The same search walking backward: slopeOut takes the place of slopeIn, and the arguments of
  // the comparison are exchanged.
  std::size_t start = firstNotBelow(n, [&](std::size_t i) { return slopeCompare(in, v[i].slopeOut) < 0; });
  if (start == n) start = 0;
  std::size_t stop = start;
  if (slopeCompare(v[start].slopeIn, out) <= 0) {
    const std::size_t k = firstNotBelow(n - 1, [&](std::size_t i) {
      return slopeCompare(out, at(start, i + 1, false).slopeOut) >= 0;
    });
    stop = (start + n - k % n) % n;
  }
  return {start, stop, false};
}

}  // namespace nimbrel::raster
