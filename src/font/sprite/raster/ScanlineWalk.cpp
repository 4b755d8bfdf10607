/*
 * Turns one sample row into span ends. The active edges are kept at the front of the polygon's own
 * list, which is reordered in place and regathered when an edge's end row is passed; their
 * crossings are computed, sorted and reduced in one buffer. That buffer holds one crossing per
 * edge counted at init, so the polygon must outlive the walk and gain no edges during it.
 */
#include "font/sprite/raster/ScanlineWalk.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nimbrel::raster {

void sortCrossings(std::span<Crossing> crossings) noexcept {
  std::ranges::sort(crossings, {}, &Crossing::x);
}

Result<ScanlineWalk> ScanlineWalk::init(Allocator& alloc, Polygon& polygon) noexcept {
  auto built = EdgeRows::build(polygon, alloc);
  if (!built) return fail(built.error());
  EdgeRows rows = std::move(*built);
  std::span<Crossing> crossings;
  if (!polygon.edges().empty()) {
    auto allocated = alloc.allocArray<Crossing>(polygon.edges().size());
    if (!allocated) {
      rows.release(alloc);
      return fail(allocated.error());
    }
    crossings = *allocated;
  }
  return ScanlineWalk(polygon, std::move(rows), crossings);
}

void ScanlineWalk::release(Allocator& alloc) noexcept {
  if (!crossings_.empty()) alloc.freeArray(crossings_);
  crossings_ = {};
  rows_.release(alloc);
}

void ScanlineWalk::gatherActive(double y) noexcept {
  const auto edges = polygon_->edges();
  active_ = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const auto [low, high] = std::minmax(edges[i].y0, edges[i].y1);
    // The half-open test counts an edge from y 0.5 to 2.5 at rows 1 and 2 but not 0, so of two
    // edges stacked at a joint one counts there.
    if (low < y && y <= high) std::swap(edges[active_++], edges[i]);
  }
}

std::span<const Crossing> ScanlineWalk::spansAt(std::int32_t row, FillRule rule) noexcept {
  const double y = double(row) + 0.5;
  // The active set changes only where an edge starts or ends.
  const auto rows = rows_.rows();
  bool passed = false;
  while (nextRow_ < rows.size() && rows[nextRow_] <= row) {
    ++nextRow_;
    passed = true;
  }
  // The first call gathers even when no row was passed.
  if (passed || std::exchange(fresh_, false)) gatherActive(y);

  const auto edges = polygon_->edges();
  for (std::size_t i = 0; i < active_; ++i) {
    const Edge& edge = edges[i];
    const double x = edge.xTop + edge.slope * (y - std::min(edge.y0, edge.y1));
    crossings_[i] = {EdgeRows::rowOf(x), std::int8_t(edge.y1 <= edge.y0 ? 1 : -1)};
  }
  const auto crossings = crossings_.first(active_);
  sortCrossings(crossings);

  // The kept crossings move to the front: each lands at or before its place.
  std::size_t count = 0;
  int winding = 0;
  for (const Crossing crossing : crossings) {
    const int before = winding;
    winding += crossing.winding;
    // Non-zero keeps the crossings that leave or return to 0: windings -1, -1, +1, +1 count -1,
    // -2, -1, 0, so the outer two stay.
    if (rule == FillRule::even_odd || before == 0 || winding == 0) crossings_[count++] = crossing;
  }
  return crossings_.first(count);
}

}  // namespace nimbrel::raster
