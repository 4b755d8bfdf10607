/*
 * Hands out counted shares of font grids, found by a key built from the font settings and size.
 * Under the lock, acquire either raises the count of a matching entry or inserts an entry and
 * builds its grid. A Ref points at the set, the stored key and the grid, and its release leads to
 * deref, which frees both grid and key with the last share. One mutex guards the map and the
 * counts.
 */
#include "font/SharedGridSet.h"

#include <cassert>
#include <utility>

#include "font/LoadCollection.h"

namespace nimbrel::font {

SharedGridSet::Ref::Ref(Ref&& other) noexcept
    : set_(std::exchange(other.set_, nullptr)),
      key_(std::exchange(other.key_, nullptr)),
      grid_(std::exchange(other.grid_, nullptr)) {}

SharedGridSet::Ref& SharedGridSet::Ref::operator=(Ref&& other) noexcept {
  // Assigning a Ref to itself must not reach release, which would give up the share being kept.
  if (this != &other) {
    release();
    set_ = std::exchange(other.set_, nullptr);
    key_ = std::exchange(other.key_, nullptr);
    grid_ = std::exchange(other.grid_, nullptr);
  }
  return *this;
}

void SharedGridSet::Ref::release() noexcept {
  if (grid_ == nullptr) return;
  // deref may free the key that key_ points at, so the pointers are cleared afterwards and not
  // read again.
  set_->deref(*key_);
  set_ = nullptr;
  key_ = nullptr;
  grid_ = nullptr;
}

Result<SharedGridSet::Ref> SharedGridSet::acquire(const config::Config& config, DesiredSize size) noexcept {
  GridKey* const key = TRY(allocator_->create<GridKey>(*allocator_));
  if (auto built = key->build(config, size); !built) {
    free(key);
    return fail(built.error());
  }

  std::lock_guard locked(lock_);
  if (map_.available() == 0) {
    if (auto grown = map_.grow(*allocator_); !grown) {
      // A full map still shares the grids it holds.
      const auto slot = map_.slotOf(key);
      free(key);
      if (!slot) return fail(grown.error());
      Entry& entry = map_.valueAt(*slot);
      ++entry.ref;
      return Ref(*this, *map_.keyAt(*slot), *entry.grid);
    }
  }
  if (const auto slot = map_.slotOf(key)) {
    free(key);
    Entry& entry = map_.valueAt(*slot);
    ++entry.ref;
    // The key built for this call is already freed, so the Ref takes the one the map holds.
    return Ref(*this, *map_.keyAt(*slot), *entry.grid);
  }

  // The entry has a null grid until the build ends; the lock keeps other threads from seeing it.
  const std::size_t slot = map_.insert(key, {});
  Result<SharedGrid*> grid = build(*key);
  if (!grid) {
    map_.remove(slot);
    free(key);
    return fail(grid.error());
  }
  map_.set(slot, {*grid, 1});
  return Ref(*this, *key, **grid);
}

Result<SharedGrid*> SharedGridSet::build(const GridKey& key) noexcept {
  SharedGrid* const grid = TRY(allocator_->create<SharedGrid>());
  // The lambda gathers every early return, so the grid record is destroyed in one place on
  // failure.
  Result<void> made = [&]() -> Result<void> {
    Collection collection = TRY(loadCollection(*allocator_, *catalog_, key, key.synthetic));
    // The primary face is loaded and measured before anything draws with
    // the grid.
    if (collection.count(Style::regular) == 0) return fail(Error::CannotLoadPrimaryFont);
    const Result<Face*> primary = collection.getFace(CollectionIndex(Style::regular, 0));
    if (!primary) return fail(Error::CannotLoadPrimaryFont);
    const Metrics metrics = Metrics::calc((*primary)->getMetrics()).apply(key.metric_modifiers);
    return grid->init(*allocator_, std::move(collection),
                      {.discover = catalog_, .codepoint_map = &key.codepoint_map, .styles = key.styles}, metrics);
  }();
  if (!made) {
    allocator_->destroy(grid);
    return fail(made.error());
  }
  return grid;
}

void SharedGridSet::deref(const GridKey& key) noexcept {
  std::lock_guard locked(lock_);
  const auto slot = map_.slotOf(&key);
  if (!slot) return;
  Entry& entry = map_.valueAt(*slot);
  assert(entry.ref > 0 && "a grid released more often than it was acquired");
  if (entry.ref > 1) {
    --entry.ref;
    return;
  }
  // Both pointers are read before the slot is removed, since the entry can't be used after that.
  const GridKey* const stored = map_.keyAt(*slot);
  SharedGrid* const grid = entry.grid;
  map_.remove(*slot);
  free(stored, grid);
}

void SharedGridSet::deinit() noexcept {
  std::lock_guard locked(lock_);
  map_.forEach([&](const GridKey* key, Entry& entry) { free(key, entry.grid); });
  map_.deinit(*allocator_);
}

std::size_t SharedGridSet::size() const noexcept {
  std::lock_guard locked(lock_);
  return map_.size();
}

std::uint32_t SharedGridSet::holders(const GridKey& key) const noexcept {
  std::lock_guard locked(lock_);
  const Entry* entry = map_.find(&key);
  return entry ? entry->ref : 0;
}

void SharedGridSet::free(const GridKey* key, SharedGrid* grid) noexcept {
  // The grid goes before the key, whose codepoint map was passed to it by address.
  grid->deinit(*allocator_);
  allocator_->destroy(grid);
  free(key);
}

void SharedGridSet::free(const GridKey* key) noexcept { allocator_->destroy(const_cast<GridKey*>(key)); }

}  // namespace nimbrel::font
