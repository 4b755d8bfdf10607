#pragma once

// The kitty graphics images of one screen, their placements and the upload
// in progress, kept within a byte limit: images nothing shows, then the
// oldest, go first when a new one does not fit. The maps take their memory
// from the screen's allocator; a placement's pin is untracked when the
// placement goes, so the storage must go before the page list. A storage may
// also count its bytes against a budget it shares with others: then it keeps
// within what the others leave, too.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/StdAllocator.h"
#include "terminal/kitty/Image.h"
#include "terminal/kitty/ImageBudget.h"
#include "terminal/kitty/LoadingImage.h"
#include "terminal/kitty/Placement.h"

namespace nimbrel::terminal::kitty::graphics {

class ImageStorage {
 public:
  static constexpr std::uint64_t default_limit = 320'000'000;
  static constexpr std::uint32_t first_image_id = 2'147'483'647;

  // An image and how many placements show it.
  struct Stored {
    Image image;
    std::uint32_t placements = 0;
  };

  using Images = std::unordered_map<std::uint32_t, Stored, std::hash<std::uint32_t>, std::equal_to<>,
                                    StdAllocator<std::pair<const std::uint32_t, Stored>>>;
  using Placements = std::unordered_map<PlacementKey, Placement, PlacementKeyHash, std::equal_to<>,
                                        StdAllocator<std::pair<const PlacementKey, Placement>>>;

  // `shared`, when given, must outlive the storage.
  explicit ImageStorage(Allocator& allocator, ImageBudget* shared = nullptr) noexcept;
  ImageStorage(const ImageStorage&) = delete;
  ImageStorage& operator=(const ImageStorage&) = delete;
  ~ImageStorage();

  Allocator& allocator() const noexcept { return *allocator_; }
  ImageBudget* sharedBudget() const noexcept { return shared_; }
  const Images& images() const noexcept { return images_; }
  const Placements& placements() const noexcept { return placements_; }
  const Image* image(std::uint32_t image_id) const noexcept;

  // Limit 0 empties the storage (upload, images, placements), and the id
  // counters start again; the accepted media stay. A lower limit evicts the
  // excess first. OutOfMemory from eviction leaves everything as it was,
  // the old limit included.
  [[nodiscard]] Result<void> setLimit(std::uint64_t limit) noexcept;

  // Removes images with their placements, those without placements first,
  // then the oldest, then the lowest id, until strictly more than `required`
  // bytes are freed: whether that happened. OutOfMemory, with nothing
  // removed. Leaves `dirty` alone.
  [[nodiscard]] Result<bool> evictImage(std::uint64_t required) noexcept;

  // Stores a complete image under its id, replacing the data of one there
  // (whose placements stay), within the limit and what a shared budget
  // leaves. OutOfMemory when it cannot fit or be inserted; the image is then
  // dropped, and images evicted before stay evicted.
  [[nodiscard]] Result<void> store(Image image) noexcept;

  // The id for an image sent without one: never 0, never one in use.
  std::uint32_t takeImageId() noexcept;
  std::uint32_t takeInternalPlacementId() noexcept { return next_internal_placement_id++; }

  // Stores `placement` under `key`, replacing (and untracking) one there.
  // OutOfMemory drops the placement, untracking its pin.
  [[nodiscard]] Result<void> place(const PlacementKey& key, Placement placement) noexcept;

  // Removes a placement, untracking its pin; with `delete_images` its image
  // goes too when nothing shows it any more. The next entry.
  Placements::iterator removePlacement(Placements::iterator at, bool delete_images) noexcept;
  // Removes every placement `select` picks, as removePlacement does, and
  // every one whose anchor was pruned from the scrollback.
  template <class Select>
  void removePlacementsIf(Select&& select, bool delete_images) noexcept {
    for (auto it = placements_.begin(); it != placements_.end();) {
      const bool pruned = !it->second.isVirtual() && it->second.pin->garbage;
      it = pruned || select(it->first, it->second) ? removePlacement(it, delete_images) : std::next(it);
    }
  }

  // With placement id 0 every placement of the image, virtual ones too;
  // otherwise the one with that external id. With `delete_images` the image
  // then goes when nothing shows it.
  void deleteById(std::uint32_t image_id, std::uint32_t placement_id, bool delete_images) noexcept;
  // Removes the image when no placement shows it.
  void deleteIfUnused(std::uint32_t image_id) noexcept;
  // Removes every image no placement shows.
  void deleteUnused() noexcept;

  // The upload in progress, at most one.
  std::optional<LoadingImage> loading;
  // The sum of the stored images' data lengths.
  std::uint64_t total_bytes = 0;
  // 0 turns the protocol off for this screen.
  std::uint64_t total_limit = default_limit;
  std::uint32_t next_image_id = first_image_id;
  std::uint32_t next_internal_placement_id = 0;
  // Images or placements changed; the renderer clears it.
  bool dirty = false;
  // Until its owner says otherwise only direct data: program output never
  // names local files or objects to read.
  MediaSet accepted_media;

 private:
  void removeImage(Images::iterator at) noexcept;
  void clear() noexcept;
  // The most bytes the storage may hold now.
  std::uint64_t room() const noexcept;
  void addBytes(std::uint64_t bytes) noexcept;
  void dropBytes(std::uint64_t bytes) noexcept;

  Allocator* allocator_;
  ImageBudget* shared_;
  Images images_;
  Placements placements_;
};

}  // namespace nimbrel::terminal::kitty::graphics
