/*
 * Adds faces to per-style lists and loads deferred ones in place when their face is first asked
 * for. Adding goes through `append` after a check for room; reading goes from getFace through
 * getEntry, which checks the index, to loadFace, which follows an alias and turns a deferred entry
 * into a loaded one. Both paths may call sizeAdjustmentScale, which can itself load the primary
 * face through getFace.
 */
#include "font/Collection.h"

#include <utility>

namespace nimbrel::font {

namespace {

// A size of `scale` times the load options' size, the product in single
// precision as the size's points are.
DesiredSize scaled(DesiredSize size, double scale) {
  // Only the points change: 10 points at a scale of 1.2 become 12 at the same dpi.
  return {.points = size.points * float(scale), .xdpi = size.xdpi, .ydpi = size.ydpi};
}

}  // namespace

Collection::Collection(Allocator& allocator, std::optional<LoadOptions> load_options) noexcept
    : load_options_(load_options), lists_{List(allocator), List(allocator), List(allocator), List(allocator)} {}

Result<Collection::Index> Collection::append(Style style, Entry&& entry) noexcept {
  List& list = lists_[std::size_t(style)];
  // Taken before the append, so it is the new entry's position. Callers check `full()` first,
  // which keeps it within what an index can hold.
  const auto position = std::uint16_t(list.size());
  TRY(list.append(std::move(entry)));
  return Index(style, position);
}

Result<Collection::Index> Collection::addFace(Face&& face, AddOptions options) noexcept {
  if (lists_[std::size_t(options.style)].full()) return fail(Error::CollectionFull);
  // With an adjustment other than none this may load the primary face; while the regular list is
  // empty there is none, and the scale is 1.
  const double scale = sizeAdjustmentScale(face.getMetrics(), options.size_adjustment);
  if (load_options_ && !face.setSize(scaled(load_options_->size, scale))) return fail(Error::SetSizeFailed);
  return append(options.style, Entry{.face = std::move(face), .size_adjustment = scale, .fallback = options.fallback});
}

Result<Collection::Index> Collection::addDeferred(DeferredFace&& face, AddOptions options) noexcept {
  if (!load_options_) return fail(Error::DeferredLoadingUnavailable);
  if (lists_[std::size_t(options.style)].full()) return fail(Error::CollectionFull);
  return append(options.style,
                Entry{.face = std::move(face), .size_adjustment = options.size_adjustment, .fallback = options.fallback});
}

Result<Collection::Index> Collection::addAlias(Style style, Index target) noexcept {
  if (lists_[std::size_t(style)].full()) return fail(Error::CollectionFull);
  // Pointing at the resolved entry keeps aliases one step deep, which is as far as `resolved()`
  // follows them.
  Entry& entry = TRY(getEntry(target))->resolved();
  return append(style, Entry{.face = Entry::Alias{&entry}});
}

Result<Collection::Entry*> Collection::getEntry(Index index) noexcept {
  if (index.isSpecial()) return fail(Error::SpecialHasNoFace);
  // list() can be 0 to 7 but there are four lists, so it is checked before it is used to index.
  if (index.list() >= lists_.size() || index.position() >= lists_[index.list()].size()) {
    return fail(Error::IndexOutOfBounds);
  }
  return &lists_[index.list()][index.position()];
}

Result<Face*> Collection::getFace(Index index) noexcept { return loadFace(*TRY(getEntry(index))); }

bool Collection::isPrimary(const Entry& entry) noexcept {
  const List& regular = lists_[std::size_t(Style::regular)];
  // Compares addresses, so `entry` must already be resolved; an alias at position 0 counts as the
  // entry it stands for.
  return regular.size() > 0 && &regular[0].resolved() == &entry;
}

Result<Face*> Collection::loadFace(Entry& entry) noexcept {
  Entry& target = entry.resolved();
  if (Face* face = std::get_if<Face>(&target.face)) return face;
  if (!load_options_) return fail(Error::DeferredLoadingUnavailable);
  const DeferredFace& deferred = std::get<DeferredFace>(target.face);
  if (!deferred.font) return fail(Error::OutOfMemory);
  const DesiredSize size = load_options_->size;
  Face face = TRY(Face::initFromFont(TRY(deferred.font->copyWithSize(size.pixels())), size));
  TRY(face.setVariations(deferred.variations));
  if (const SizeAdjustment* pending = std::get_if<SizeAdjustment>(&target.size_adjustment)) {
    // The primary face matches itself; measuring it against itself would
    // load it again from here.
    target.size_adjustment = isPrimary(target) ? 1.0 : sizeAdjustmentScale(face.getMetrics(), *pending);
  }
  // Holds a double by now: computed just above, or kept from an earlier attempt that failed later
  // on.
  const double scale = std::get<double>(target.size_adjustment);
  if (scale != 1.0) TRY(face.setSize(scaled(size, scale)));
  // Must follow all use of `deferred`, because it destroys the DeferredFace that reference names.
  target.face = std::move(face);
  return &std::get<Face>(target.face);
}

}  // namespace nimbrel::font
