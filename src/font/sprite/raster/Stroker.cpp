/*
 * Turns the recorded points of a stroke piece into closed rings of polygon edges. Joins grow the
 * two side lists of a piece corner by corner while the walk goes on; an open piece then has them
 * capped and linked into one ring, a closed one leaves them as two, and a piece of a single point
 * becomes a dot. Nodes stay in the piece until a ring or a reset releases them, so a step that
 * fails leaves them for the destructor. The pen is shared and built on first need.
 */
#include "font/sprite/raster/Stroker.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nimbrel::raster {

namespace {

constexpr double min_line_width = 1.0 / 256;
// Wider than the whole coordinate range, so no wider line draws differently;
// the bound keeps the outline's points finite.
constexpr double max_line_width = 0x1p25;
constexpr double min_stroke_tolerance = 0.001;
// Below this width caps, joins and the miter limit are not told apart.
constexpr double thin_line_width = 2;

Point offsetBy(Point p, Point v) noexcept { return {p.x + v.x, p.y + v.y}; }
Point offsetBack(Point p, Point v) noexcept { return {p.x - v.x, p.y - v.y}; }

Side other(Side side) noexcept { return side == Side::plus ? Side::minus : Side::plus; }

// Moves every node of `from` to the end of `to`.
void spliceAtEnd(PointList& to, PointList& from) noexcept {
  // An empty list has a null last node, which would otherwise overwrite the tail of `to`.
  if (from.first == nullptr) return;
  if (to.last == nullptr) {
    to.first = from.first;
  } else {
    to.last->next = from.first;
    from.first->prev = to.last;
  }
  to.last = from.last;
  to.len += from.len;
  // The nodes now belong to `to` alone. The emptied list keeps its scale, because later points may
  // still be inserted into it.
  from = PointList{.scale = from.scale};
}

// Moves every node of `from` to the front of `to`.
void spliceAtFront(PointList& to, PointList& from) noexcept {
  // Appending `to` behind `from` and then swapping gives the order wanted: with X in `to` and P Q
  // in `from`, `from` becomes P Q X and the swap hands that over.
  spliceAtEnd(from, to);
  std::swap(to, from);
}

void reverse(PointList& list) noexcept {
  // Once a node's links are swapped its old next node sits in prev, so the loop advances through
  // prev.
  for (PointNode* node = list.first; node != nullptr; node = node->prev) std::swap(node->prev, node->next);
  std::swap(list.first, list.last);
}

}  // namespace

StrokeSettings StrokeSettings::of(const StrokeOptions& options, PixelFormat format) noexcept {
  const bool thin = options.lineWidth < thin_line_width;
  const bool aliased = options.antiAlias == AntiAliasMode::none || format == PixelFormat::alpha1;
  // fmax returns its other operand when one is NaN, so a NaN width becomes 1/256 and a NaN
  // tolerance 0.001; clamp then bounds the width from above.
  return {.dashes = dashesUsable(options.dashes) ? options.dashes : std::span<const double>{},
          .dashOffset = options.dashOffset,
          .lineWidth = std::clamp(std::fmax(options.lineWidth, min_line_width), min_line_width, max_line_width),
          .miterLimit = thin ? 10 : options.miterLimit,
          .tolerance = std::fmax(options.tolerance, min_stroke_tolerance),
          .transformation = options.transformation,
          .cap = thin ? LineCap::butt : options.lineCap,
          .join = thin ? LineJoin::miter : options.lineJoin,
          .scale = aliased ? 1.0 : 4.0};
}

bool PointRecorder::add(Point p) noexcept {
  if (count > 0 && p == last()) return false;
  if (count < points.size()) {
    points[count++] = p;
  } else {
    // With A to E held, a sixth point F leaves A B D E F. The start cap and the closing join need
    // the first two, the end cap and the next join the last ones.
    points[2] = points[3];
    points[3] = points[4];
    points[4] = p;
  }
  return true;
}

Stroker::Stroker(Allocator& alloc, const StrokeSettings& settings, Pen& pen, Polygon& outline) noexcept
    : alloc_(alloc),
      settings_(settings),
      pen_(pen),
      outline_(outline),
      dash_{.pattern = settings.dashes, .offset = settings.dashOffset} {
  for (OutlinePiece* piece : {&current_, &kept_}) {
    piece->a.scale = settings.scale;
    piece->b.scale = settings.scale;
  }
}

Stroker::~Stroker() {
  reset(current_);
  reset(kept_);
}

void Stroker::reset(OutlinePiece& piece) noexcept {
  piece.a.release(alloc_);
  piece.b.release(alloc_);
  piece.orientation.reset();
}

// Called before each use of the pen's vertices; after the first success it returns at once.
Result<void> Stroker::ensurePen() noexcept {
  if (pen_.built()) return {};
  return pen_.init(settings_.transformation, settings_.lineWidth, settings_.tolerance, alloc_);
}

StrokeFace Stroker::faceOf(Point from, Point to) const noexcept {
  return StrokeFace::init(from, to, unitDirection(to.x - from.x, to.y - from.y), settings_.transformation,
                          settings_.lineWidth);
}

Result<void> Stroker::join(OutlinePiece& piece, Point p0, Point p1, Point p2, LineJoin style) noexcept {
  // A side of no length has no direction to join. The orientation is still set, so a piece that
  // has reached a join has one.
  if (p0 == p1 || p1 == p2) {
    if (!piece.orientation) piece.orientation = false;
    return {};
  }
  const StrokeFace a = faceOf(p0, p1);
  const StrokeFace b = faceOf(p1, p2);
  const int cmp = slopeCompare(a.direction, b.direction);
  const bool clockwise = cmp < 0;
  if (!piece.orientation) piece.orientation = clockwise;
  // The first corner puts its outer side on A. A later corner that turns the other way has its
  // outer side on B, which keeps A on one geometric side of the piece throughout: minus if the
  // first turn was clockwise, otherwise plus.
  const bool outer_on_a = clockwise == *piece.orientation;
  const Side outer = clockwise ? Side::minus : Side::plus;
  const Side inner = other(outer);
  const auto toOuter = [&](Point p) {
    return outer_on_a ? piece.a.insertScaled(alloc_, p) : piece.b.insertScaled(alloc_, p, piece.b.first);
  };
  const auto toInner = [&](Point p) {
    return outer_on_a ? piece.b.insertScaled(alloc_, p, piece.b.first) : piece.a.insertScaled(alloc_, p);
  };

  if (cmp == 0) {
    TRY(toOuter(a.endOn(outer)));
    return toInner(a.endOn(inner));
  }
  switch (style) {
    case LineJoin::miter: {
      // The miter length over the line width is 1/sin of half the corner angle, and its square is
      // 2 / (1 + cos of the turn), hence this test without trigonometry. At a right angle the dot
      // product is 0, so a limit of at least √2 keeps the miter.
      const Point ua = a.direction;
      const Point ub = b.direction;
      // A limit that is not a number bevels; so does a miter point that
      // overflows, which only an unbounded limit lets through.
      if (settings_.miterLimit * settings_.miterLimit * (1 + ua.x * ub.x + ua.y * ub.y) >= 2) {
        const Point tip = miterPoint(a, b, outer);
        if (std::isfinite(tip.x) && std::isfinite(tip.y)) {
          TRY(toOuter(tip));
          break;
        }
      }
      [[fallthrough]];
    }
    case LineJoin::bevel:
      TRY(toOuter(a.endOn(outer)));
      TRY(toOuter(b.startOn(outer)));
      break;
    case LineJoin::round: {
      TRY(ensurePen());
      TRY(toOuter(a.endOn(outer)));
      const Pen::Range range = pen_.activeRange(a.direction, b.direction, clockwise);
      const auto vertices = pen_.vertices();
      // The stop vertex is excluded, and the index wraps at both ends. Adding size - 1 steps back
      // without an unsigned underflow: with 8 vertices, 0 goes to 7.
      for (std::size_t i = range.start; i != range.stop;
           i = range.forward ? (i + 1) % vertices.size() : (i + vertices.size() - 1) % vertices.size()) {
        TRY(toOuter(offsetBy(p1, vertices[i].point)));
      }
      TRY(toOuter(b.startOn(outer)));
      break;
    }
  }
  // The inner side passes through the corner itself, because the two offset edges need not meet
  // when a segment is short. The outline may cross itself here, which the non-zero rule tolerates.
  TRY(toInner(a.endOn(inner)));
  TRY(toInner(p1));
  return toInner(b.startOn(inner));
}

// Emits the cap at the face's end from side `first` to the opposite one, so the caller's choice of
// side decides which way round the points run.
template <class Emit>
Result<void> Stroker::cap(const StrokeFace& face, Side first, Emit&& emit) noexcept {
  const Point from = face.endOn(first);
  const Point to = face.endOn(other(first));
  switch (settings_.cap) {
    case LineCap::butt:
      TRY(emit(from));
      return emit(to);
    case LineCap::square:
      TRY(emit(from));
      TRY(emit(offsetBy(from, face.along)));
      TRY(emit(offsetBy(to, face.along)));
      return emit(to);
    case LineCap::round: {
      TRY(ensurePen());
      TRY(emit(from));
      // The range spans half a turn, from the face's direction to its reverse, on the side that
      // `first` selects.
      const Pen::Range range = pen_.activeRange(face.direction, {-face.direction.x, -face.direction.y}, first == Side::minus);
      const auto vertices = pen_.vertices();
      for (std::size_t i = range.start; i != range.stop;
           i = range.forward ? (i + 1) % vertices.size() : (i + vertices.size() - 1) % vertices.size()) {
        TRY(emit(offsetBy(face.end, vertices[i].point)));
      }
      return emit(to);
    }
  }
  return {};
}

// The last node is linked back to the first, so the list need not repeat its starting point. The
// nodes are released only after their edges have been added.
Result<void> Stroker::ring(PointList& list) noexcept {
  for (const PointNode* node = list.first; node != nullptr; node = node->next) {
    const PointNode* const next = node->next != nullptr ? node->next : list.first;
    TRY(outline_.addScaledEdge(alloc_, {node->x, node->y}, {next->x, next->y}));
  }
  list.release(alloc_);
  return {};
}

Result<void> Stroker::finishOpen(OutlinePiece& piece) noexcept {
  const PointRecorder& r = piece.recorder;
  if (r.count < 2) {
    reset(piece);
    return {};
  }
  const auto append = [&](Point p) { return piece.a.insertScaled(alloc_, p); };
  if (r.count == 2) {
    // A single segment has no joins and so no side lists; its two caps alone make the ring. Both
    // faces start on minus because the first is reversed, which makes its minus the other side of
    // the line.
    TRY(cap(faceOf(r.points[1], r.points[0]), Side::minus, append));
    TRY(cap(faceOf(r.points[0], r.points[1]), Side::minus, append));
  } else {
    const Side first = !piece.orientation || *piece.orientation ? Side::minus : Side::plus;
    // The start cap is inserted before the node that was first in A, in the order emitted. The
    // ring then reads start cap, A, end cap, and B backwards to where it began.
    PointNode* const anchor = piece.a.first;
    TRY(cap(faceOf(r.points[1], r.points[0]), first,
            [&](Point p) { return piece.a.insertScaled(alloc_, p, anchor); }));
    TRY(cap(faceOf(r.last(1), r.last()), first, append));
    spliceAtEnd(piece.a, piece.b);
  }
  TRY(ring(piece.a));
  reset(piece);
  return {};
}

// Needs at least three recorded points. The join at the last point is still owed unless the path
// already returned to its start. A and B run in opposite directions, so the non-zero rule leaves
// the space between the inner and outer ring filled and the middle empty.
Result<void> Stroker::closeRings(OutlinePiece& piece) noexcept {
  const PointRecorder& r = piece.recorder;
  const Point first = r.points[0];
  if (r.last() != first) TRY(join(piece, r.last(1), r.last(), first, settings_.join));
  TRY(join(piece, r.last() == first ? r.last(1) : r.last(), first, r.points[1], settings_.join));
  TRY(ring(piece.a));
  TRY(ring(piece.b));
  reset(piece);
  return {};
}

Result<void> Stroker::dot(OutlinePiece& piece, Point p, Point userDirection) noexcept {
  switch (settings_.cap) {
    case LineCap::butt:
      return {};
    case LineCap::round:
      TRY(ensurePen());
      for (const PenVertex& vertex : pen_.vertices()) TRY(piece.a.insertScaled(alloc_, offsetBy(p, vertex.point)));
      break;
    case LineCap::square: {
      const Transformation& t = settings_.transformation;
      const double half = settings_.lineWidth / 2;
      const Point u{userDirection.x * half, userDirection.y * half};
      const Point along{t.a * u.x + t.b * u.y, t.c * u.x + t.d * u.y};
      // This is the user direction turned a quarter and then transformed, so a skewed
      // transformation skews the square too. With the identity, width 4, direction (1, 0) and p =
      // (10, 10), the corners are (12, 12), (12, 8), (8, 8) and (8, 12), in order around the edge.
      const Point across{-(t.a * u.y) + t.b * u.x, -(t.c * u.y) + t.d * u.x};
      const Point ahead = offsetBy(p, along);
      const Point behind = offsetBack(p, along);
      for (const Point corner : {offsetBy(ahead, across), offsetBack(ahead, across), offsetBack(behind, across),
                                 offsetBy(behind, across)}) {
        TRY(piece.a.insertScaled(alloc_, corner));
      }
      break;
    }
  }
  TRY(ring(piece.a));
  reset(piece);
  return {};
}

Result<void> Stroker::finishDash(OutlinePiece& piece, Point userDirection) noexcept {
  if (piece.recorder.count == 1) return dot(piece, piece.recorder.points[0], userDirection);
  return finishOpen(piece);
}

Result<void> Stroker::joinThroughStart(OutlinePiece& last, OutlinePiece& first) noexcept {
  // A one-point dash at either side of the start is the other's end.
  if (first.recorder.count < 2) {
    reset(first);
    return finishDash(last, user_direction_);
  }
  if (last.recorder.count < 2) {
    reset(last);
    return finishOpen(first);
  }
  TRY(join(last, last.recorder.last(1), subpath_start_, first.recorder.points[1], settings_.join));
  // If both dashes turned the same way first, their A sides match and can be linked directly.
  // Otherwise A of one lies beside B of the other, so the lists are reversed and exchanged. A
  // first dash without an orientation has no joins, hence empty lists.
  if (!first.orientation || first.orientation == last.orientation) {
    spliceAtEnd(last.a, first.a);
    spliceAtFront(last.b, first.b);
  } else {
    reverse(first.a);
    reverse(first.b);
    spliceAtEnd(last.a, first.b);
    spliceAtFront(last.b, first.a);
  }
  // The end cap is now that of the first dash, so its points follow those of the last. Index 0 is
  // skipped because it is the start, where the last dash already ends.
  for (std::size_t i = 1; i < first.recorder.count; ++i) last.recorder.add(first.recorder.points[i]);
  reset(first);
  return finishOpen(last);
}

}  // namespace nimbrel::raster
