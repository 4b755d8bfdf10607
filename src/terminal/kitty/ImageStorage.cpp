/*
 * Keeps the byte count in step with the stored images and evicts when a new one would pass the
 * limit. store() asks room() for the limit, lets evictImage() free what is missing, then inserts
 * and counts the bytes. Each stored image carries a count of its placements, which place() raises
 * and removePlacement() lowers; eviction order and the unused checks rest on it. Total and shared
 * budget change together through addBytes() and dropBytes(), so data lengths must be counted in
 * and out there.
 */
#include "terminal/kitty/ImageStorage.h"

#include <algorithm>
#include <tuple>

#include "base/GrowableArray.h"
#include "platform/log/Log.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

constexpr Scope storage_scope = "kitty_gfx";

// Copies, not references, because the eviction loop erases from the map the values come from.
struct EvictionCandidate {
  std::uint32_t image_id;
  MonotonicTime transmit_time;
  bool used;
};

}  // namespace

ImageStorage::ImageStorage(Allocator& allocator, ImageBudget* shared) noexcept
    : allocator_(&allocator),
      shared_(shared),
      images_(Images::allocator_type(allocator)),
      placements_(Placements::allocator_type(allocator)) {}

// Gives this storage's share back to the budget, which outlives it and which the others go on
// using.
ImageStorage::~ImageStorage() { dropBytes(total_bytes); }

const Image* ImageStorage::image(std::uint32_t image_id) const noexcept {
  const auto found = images_.find(image_id);
  return found == images_.end() ? nullptr : &found->second.image;
}

Result<void> ImageStorage::setLimit(std::uint64_t limit) noexcept {
  if (limit == 0) {
    clear();
  } else if (total_bytes > limit) {
    const std::uint64_t excess = total_bytes - limit;
    log(Level::info, storage_scope, "evicting images to lower limit, evicting={}", excess);
    if (!TRY(evictImage(excess))) {
      log(Level::warning, storage_scope, "failed to evict enough images for required bytes");
    }
  }
  // Set only after eviction, so the early return on OutOfMemory leaves the old limit in force.
  total_limit = limit;
  return {};
}

void ImageStorage::clear() noexcept {
  loading.reset();
  placements_.clear();
  images_.clear();
  dropBytes(total_bytes);
  next_image_id = first_image_id;
  next_internal_placement_id = 0;
  dirty = false;
}

Result<bool> ImageStorage::evictImage(std::uint64_t required) noexcept {
  GrowableArray<EvictionCandidate> candidates;
  if (!candidates.reserve(*allocator_, images_.size())) return fail(Error::OutOfMemory);
  // The reserve above covers one entry for each image, so these appends need no memory and their
  // results can be dropped.
  for (const auto& [id, stored] : images_) {
    (void)candidates.append(*allocator_, {id, stored.image.transmit_time, stored.placements != 0});
  }
  // false sorts before true, so images without placements lead. The unique id as last key makes
  // the order independent of the map's.
  std::ranges::sort(candidates, {}, [](const EvictionCandidate& candidate) {
    return std::tuple(candidate.used, candidate.transmit_time, candidate.image_id);
  });
  std::uint64_t freed = 0;
  bool enough = false;
  for (const EvictionCandidate& candidate : candidates) {
    // Takes the placements away but leaves the image, whose length is still to be read and logged.
    deleteById(candidate.image_id, 0, false);
    const auto found = images_.find(candidate.image_id);
    if (found == images_.end()) continue;
    const std::uint64_t length = found->second.image.data.size();
    log(Level::info, storage_scope, "evicting image id={} bytes={}", candidate.image_id, length);
    removeImage(found);
    freed += length;
    // Strictly more: with 20 required, a 20-byte image does not end the loop and a second one
    // goes.
    if (freed > required) {
      enough = true;
      break;
    }
  }
  candidates.release(*allocator_);
  return enough;
}

Result<void> ImageStorage::store(Image image) noexcept {
  const std::uint64_t length = image.data.size();
  // Evicting changes the room of neither kind: what it frees of the storage
  // it gives back to the shared budget.
  const std::uint64_t limit = room();
  // Checked before any eviction, so an image that could never fit costs the stored ones nothing.
  if (length > limit) return fail(Error::OutOfMemory);
  if (total_bytes + length > limit) {
    const std::uint64_t required = total_bytes + length - limit;
    log(Level::info, storage_scope, "evicting images to make space for {} bytes", required);
    if (!TRY(evictImage(required))) {
      log(Level::warning, storage_scope, "failed to evict enough images for required bytes");
      return fail(Error::OutOfMemory);
    }
  }
  const std::uint32_t id = image.image_id;
  if (const auto found = images_.find(id); found != images_.end()) {
    // Only the image is replaced: the placement count beside it stays, as the placements do.
    dropBytes(found->second.image.data.size());
    found->second.image = std::move(image);
  } else {
    TRY(catchOutOfMemory([&] {
      images_.reserve(images_.size() + 1);
      images_.try_emplace(id, Stored{std::move(image)});
    }));
  }
  // Counted only once the image is in the map; a failed insertion returns earlier with the totals
  // untouched.
  addBytes(length);
  dirty = true;
  return {};
}

std::uint32_t ImageStorage::takeImageId() noexcept {
  // Past the last id the counter wraps; an id it meets again may be taken.
  while (next_image_id == 0 || images_.contains(next_image_id)) ++next_image_id;
  return next_image_id++;
}

Result<void> ImageStorage::place(const PlacementKey& key, Placement placement) noexcept {
  if (const auto found = placements_.find(key); found != placements_.end()) {
    found->second = std::move(placement);
    return {};
  }
  TRY(catchOutOfMemory([&] {
    placements_.reserve(placements_.size() + 1);
    placements_.try_emplace(key, std::move(placement));
  }));
  // Only a new key raises the count; replacing a placement above returns before this.
  if (const auto image = images_.find(key.image_id); image != images_.end()) ++image->second.placements;
  return {};
}

ImageStorage::Placements::iterator ImageStorage::removePlacement(Placements::iterator at, bool delete_images) noexcept {
  // Copied first, since erasing the entry destroys its key.
  const std::uint32_t image_id = at->first.image_id;
  const auto next = placements_.erase(at);
  const auto image = images_.find(image_id);
  // The decrement stands before delete_images in the condition so that the count drops whether or
  // not the image may go.
  if (image != images_.end() && --image->second.placements == 0 && delete_images) removeImage(image);
  return next;
}

void ImageStorage::deleteById(std::uint32_t image_id, std::uint32_t placement_id, bool delete_images) noexcept {
  if (placement_id == 0) {
    removePlacementsIf([&](const PlacementKey& key, const Placement&) { return key.image_id == image_id; },
                       delete_images);
  } else if (const auto found = placements_.find({image_id, placement_id, true}); found != placements_.end()) {
    removePlacement(found, delete_images);
  }
  // Catches an image that had no placements to begin with, which removePlacement() never sees.
  if (delete_images) deleteIfUnused(image_id);
}

void ImageStorage::deleteIfUnused(std::uint32_t image_id) noexcept {
  const auto found = images_.find(image_id);
  if (found != images_.end() && found->second.placements == 0) removeImage(found);
}

void ImageStorage::deleteUnused() noexcept {
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.placements == 0) {
      dropBytes(it->second.image.data.size());
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

void ImageStorage::removeImage(Images::iterator at) noexcept {
  dropBytes(at->second.image.data.size());
  images_.erase(at);
}

std::uint64_t ImageStorage::room() const noexcept {
  if (shared_ == nullptr) return total_limit;
  // The storage's own bytes count as room because it can evict them. Holding 40 bytes with a
  // budget of 100 fully used, it may hold 40 + 0 = 40.
  return std::min(total_limit, total_bytes + (shared_->limit - shared_->used));
}

void ImageStorage::addBytes(std::uint64_t bytes) noexcept {
  total_bytes += bytes;
  if (shared_ != nullptr) shared_->used += bytes;
}

void ImageStorage::dropBytes(std::uint64_t bytes) noexcept {
  total_bytes -= bytes;
  if (shared_ != nullptr) shared_->used -= bytes;
}

}  // namespace nimbrel::terminal::kitty::graphics
