// Strokes against cairo stroking the same paths in the same run, both onto
// 8-bit alpha with anti-aliasing: the curly underline of a 10 × 20 cell (a
// wave of curves, width 2, round caps) and a random 64-point polyline across a
// 256 × 256 surface (width 3, miter joins). Each iteration clears the surface
// and strokes once.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <random>
#include <vector>

#include "font/sprite/raster/Stroke.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::raster;

// Says how much of p a step uses: move and line read only p[0] and p[1]; curve reads all six, two
// control points and then the end point.
enum class Node { move, line, curve };
struct Step {
  Node node;
  double p[6];
};

// Both ours and theirs take their path and stroke options from here, so a changed value reaches
// both sides of the comparison.
struct Workload {
  int width;
  int height;
  std::vector<Step> steps;
  StrokeOptions options;
};

// Two periods of a wave under the cell's baseline, padded by a quarter cell.
Workload curlyUnderline() {
  // A quarter of the 10 × 20 cell is 2.5 and 5, added on both sides: 10 + 5 = 15 wide, 20 + 10 =
  // 30 high.
  Workload w{.width = 15, .height = 30, .steps = {}, .options = {}};
  const double x0 = 2.5;
  const double y = 22;
  const double amplitude = 1.5;
  w.steps.push_back({Node::move, {x0, y}});
  // Each pass adds one half-wave 2.5 wide, starting where the last ended. For i = 0 it runs from x
  // 2.5 to 5 with control points (3.5, 20.5) and (4, 20.5); the fourth ends at 12.5, the cell's
  // right edge.
  for (int i = 0; i < 4; ++i) {
    const double a = x0 + 2.5 * i;
    const double sign = i % 2 == 0 ? -1 : 1;
    w.steps.push_back({Node::curve, {a + 1, y + sign * amplitude, a + 1.5, y + sign * amplitude, a + 2.5, y}});
  }
  w.options = {.lineWidth = 2, .lineCap = LineCap::round};
  return w;
}

Workload randomPolyline() {
  Workload w{.width = 256, .height = 256, .steps = {}, .options = {}};
  // The fixed seed matters: ours and theirs each call this function and must get the same points.
  std::mt19937 random(256);
  std::uniform_real_distribution<double> coordinate(0, 256);
  for (int i = 0; i < 64; ++i) w.steps.push_back({i == 0 ? Node::move : Node::line, {coordinate(random), coordinate(random)}});
  w.options = {.lineWidth = 3, .miterLimit = 4};
  return w;
}

void ours(benchmark::State& state, Workload (*make)()) {
  const Workload w = make();
  Allocator& alloc = heapAllocator();
  Path path;
  // The path is built once, before the timed loop, and reused by every iteration.
  for (const Step& s : w.steps) {
    const auto added = s.node == Node::move   ? path.moveTo(alloc, s.p[0], s.p[1])
                       : s.node == Node::line ? path.lineTo(alloc, s.p[0], s.p[1])
                                              : path.curveTo(alloc, s.p[0], s.p[1], s.p[2], s.p[3], s.p[4], s.p[5]);
    if (!added) state.SkipWithError("path");
  }
  Surface surface = Surface::init(alloc, PixelFormat::alpha8, w.width, w.height).value();
  const Pattern black = Pattern::ofPixel({255, PixelFormat::alpha8});
  for (auto _ : state) {
    // Without this, each stroke would blend onto the coverage left by the one before.
    std::memset(surface.bytes().data(), 0, surface.bytes().size());
    if (!strokePath(alloc, surface, black, path.nodes(), w.options)) state.SkipWithError("stroke");
    benchmark::DoNotOptimize(surface.bytes().data());
    benchmark::ClobberMemory();
  }
  surface.deinit(alloc);
  path.release(alloc);
}

cairo_line_cap_t cairoCap(LineCap cap) {
  return cap == LineCap::round ? CAIRO_LINE_CAP_ROUND : cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT;
}

void theirs(benchmark::State& state, Workload (*make)()) {
  const Workload w = make();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w.width, w.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, w.options.lineWidth);
  cairo_set_line_cap(cr, cairoCap(w.options.lineCap));
  cairo_set_miter_limit(cr, w.options.miterLimit);
  // Curves are flattened to the same tolerance as in our options.
  cairo_set_tolerance(cr, w.options.tolerance);
  for (auto _ : state) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    // The clear operator would make the stroke erase, so the drawing operator is put back first.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // cairo_stroke empties the current path, so the steps are added again in each iteration.
    for (const Step& s : w.steps) {
      switch (s.node) {
        case Node::move:
          cairo_move_to(cr, s.p[0], s.p[1]);
          break;
        case Node::line:
          cairo_line_to(cr, s.p[0], s.p[1]);
          break;
        case Node::curve:
          cairo_curve_to(cr, s.p[0], s.p[1], s.p[2], s.p[3], s.p[4], s.p[5]);
          break;
      }
    }
    cairo_stroke(cr);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

BENCHMARK_CAPTURE(ours, curly_underline, curlyUnderline);
BENCHMARK_CAPTURE(theirs, curly_underline, curlyUnderline);
BENCHMARK_CAPTURE(ours, random_polyline_256, randomPolyline);
BENCHMARK_CAPTURE(theirs, random_polyline_256, randomPolyline);

}  // namespace
