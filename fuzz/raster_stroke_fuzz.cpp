// Fills and strokes random paths on small surfaces of every format: random
// nodes (lines, curves, arcs, closes) with coordinates that include huge and
// NaN ones, transformations, widths, caps, joins, miter limits, dashes,
// hairlines, anti-aliasing modes and operators, with allocations failing now
// and then. Nothing may crash, hang or stop on a broken invariant, and
// nothing may stay allocated.
//
// Dashed strokes keep their paths near the surface, unscaled beyond 2 and
// flattened no finer than 0.05: a dash walk takes one step per dash and every
// round dash end takes the pen's vertices, so small entries along a long or
// finely flattened path are legitimately slow work, not a fault.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

#include "FuzzAllocator.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Stroke.h"

namespace nimbrel::raster {
namespace {

// One byte reader drives the whole case: the entry point draws the format, size, options, failure
// period and path from it in a fixed order, so moving or adding a read changes what every later
// byte of a saved input means. All options are read even when the case only fills. The path and
// the surface then share one allocator, the shape is drawn, and both are released before the byte
// count is checked. Once the input runs out, reads yield 0, so the remaining choices fall to the
// first entry of their tables.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
  bool empty() const { return at_ >= data_.size(); }
  std::uint8_t next() { return at_ < data_.size() ? data_[at_++] : 0; }
  // One byte picks an entry by remainder: with the eight formats, byte 9 gives entry 1, xrgb.
  // Entries past the 256th could not be reached.
  template <class T, std::size_t N>
  T pick(const T (&table)[N]) {
    return table[next() % N];
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

constexpr PixelFormat formats[] = {PixelFormat::argb,   PixelFormat::xrgb,   PixelFormat::xbgr,   PixelFormat::abgr,
                                   PixelFormat::alpha8, PixelFormat::alpha4, PixelFormat::alpha2, PixelFormat::alpha1};
constexpr AntiAliasMode modes[] = {AntiAliasMode::none, AntiAliasMode::span, AntiAliasMode::span_alt,
                                   AntiAliasMode::mask};
constexpr LineCap caps[] = {LineCap::butt, LineCap::round, LineCap::square};
constexpr LineJoin joins[] = {LineJoin::miter, LineJoin::round, LineJoin::bevel};
// Zero, negative, NaN and infinite widths reach strokePath as they are, since nothing here filters
// them.
constexpr double widths[] = {0, 0.5, 1, 1.5, 2, 3, 4.5, 8, 31, 400, -2, nan, inf};
constexpr double limits[] = {1, 1.4, 4, 10, 1e6, 0, -1, nan, inf};
constexpr double tolerances[] = {0.05, 0.1, 0.3, 1, 0, nan};
constexpr double dash_entries[] = {0, 0.5, 1, 2, 3, 7.5, 20, -1, nan};
constexpr double offsets[] = {0, 1, 2.5, -3, 40, nan};
// The repeated 1 makes unscaled axes twice as likely. The 0 can make a matrix singular, which the
// path's own transformation must not be.
constexpr double scales[] = {1, 1, 2, 0.5, -1, 0, 3.5, -0.25, 16};
constexpr double small_scales[] = {1, 2, 0.5, -1};
constexpr double coarse_tolerances[] = {0.05, 0.1, 0.3, 1};
// Exactly eight entries, one for each lead byte from 248 to 255 in coordinate().
constexpr double huge[] = {1e7, -1e9, 8388607, -8388608, 1e300, nan, inf, -inf};

// The second and third elements are zero unless a byte divisible by 4 switches them on, so most
// matrices have no skew. The last two run from -32 to 31.75 in quarter steps.
template <std::size_t N>
Transformation transformation(Bytes& in, const double (&table)[N]) {
  return {in.pick(table), in.pick(table) * (in.next() % 4 == 0), in.pick(table) * (in.next() % 4 == 0),
          in.pick(table), double(int(in.next()) - 128) / 4, double(int(in.next()) - 128) / 4};
}

double coordinate(Bytes& in, bool near) {
  const std::uint8_t b = in.next();
  // Returns after one byte, while an ordinary coordinate takes two.
  if (!near && b >= 248) return huge[b - 248];
  // Gives -16 up to just under 48, so paths cross every edge of a surface at most 24 wide. Bytes
  // 70 and 128 give 6 - 16 + 0.5 = -9.5.
  return double(int(b % 64) - 16) + double(in.next()) / 256;
}

void buildPath(Allocator& alloc, Path& path, Bytes& in, bool near) {
  // A node begun on the last byte still completes, with zeros for its missing bytes. Failed
  // additions are ignored, and building goes on with the path as it is.
  for (int nodes = 0; nodes < 24 && !in.empty(); ++nodes) {
    switch (in.next() % 6) {
      case 0:
        (void)path.moveTo(alloc, coordinate(in, near), coordinate(in, near));
        break;
      case 1:
      case 2:
        (void)path.lineTo(alloc, coordinate(in, near), coordinate(in, near));
        break;
      case 3: {
        // Separate declarations fix the order in which the bytes fill the six values.
        const double x1 = coordinate(in, near), y1 = coordinate(in, near), x2 = coordinate(in, near);
        const double y2 = coordinate(in, near), x3 = coordinate(in, near), y3 = coordinate(in, near);
        (void)path.curveTo(alloc, x1, y1, x2, y2, x3, y3);
        break;
      }
      case 4: {
        Path::Sink sink(path, alloc);
        const double xc = coordinate(in, near), yc = coordinate(in, near);
        const double radius = double(in.next() % 32) / 2;
        // Angles run from -8 to 7.9375 radians, so an arc may run backwards, be empty or exceed
        // two full turns.
        const double from = double(int(in.next()) - 128) / 16, to = double(int(in.next()) - 128) / 16;
        (void)Path::arc(sink, path.transformation, path.arc_tolerance, xc, yc, radius, from, to);
        break;
      }
      case 5:
        (void)path.close(alloc);
        break;
    }
  }
}

}  // namespace
}  // namespace nimbrel::raster

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel;
  using namespace nimbrel::raster;
  Bytes in({data, size});
  const PixelFormat format = in.pick(formats);
  const std::int32_t width = 1 + in.next() % 24;
  const std::int32_t height = 1 + in.next() % 24;
  const bool filling = in.next() % 4 == 0;

  StrokeOptions options;
  options.lineWidth = in.pick(widths);
  options.miterLimit = in.pick(limits);
  options.tolerance = in.pick(tolerances);
  options.antiAlias = in.pick(modes);
  options.lineCap = in.pick(caps);
  options.lineJoin = in.pick(joins);
  options.op = Operator(in.next() % 28);
  options.precise = in.next() % 8 == 0;
  options.hairline = in.next() % 5 == 0;
  options.transformation = transformation(in, scales);
  std::vector<double> dashes(in.next() % 5);
  for (double& entry : dashes) entry = in.pick(dash_entries);
  options.dashes = dashes;
  options.dashOffset = in.pick(offsets);
  const bool dashed = !dashes.empty();
  // Replaces the tolerance picked earlier, because that table also holds 0 and NaN.
  if (dashed) options.tolerance = in.pick(coarse_tolerances);
  const unsigned period = in.next() % 3 == 0 ? 1 + in.next() % 40 : 0;

  fuzzing::FuzzAllocator alloc(period, std::size_t(1) << 26);
  Path path;
  path.transformation = dashed ? transformation(in, small_scales) : transformation(in, scales);
  // A singular matrix is replaced by the default one. This must happen before buildPath, whose
  // arcs read path.transformation.
  if (!path.transformation.invertible()) path.transformation = {};
  buildPath(alloc, path, in, dashed);

  auto surface = Surface::init(alloc, format, width, height);
  // Without a surface nothing is drawn, but the path may already hold memory and is still released
  // below.
  if (surface) {
    const Pattern paint = Pattern::ofPixel({0xC0806040u, PixelFormat::argb});
    if (filling) {
      (void)fillPath(alloc, *surface, paint, path.nodes(),
                     FillOptions{.tolerance = options.tolerance, .antiAlias = options.antiAlias, .op = options.op});
    } else {
      (void)strokePath(alloc, *surface, paint, path.nodes(), options);
    }
    surface->deinit(alloc);
  }
  path.release(alloc);
  // Holds whichever allocation failed, since the results of building and drawing are discarded and
  // only leftover memory is judged here.
  if (alloc.live_bytes != 0) {
    std::fprintf(stderr, "raster_stroke_fuzz: %zu bytes left allocated\n", alloc.live_bytes);
    std::abort();
  }
  return 0;
}
