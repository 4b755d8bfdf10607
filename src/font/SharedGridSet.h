#pragma once

// The font grids of an app, one per font configuration and size, shared by
// every surface that asks for the same one and freed when the last holder
// lets go. Building a grid (discovery, loading the primary face, measuring
// it) is slow, so it is done once per key; keys are built outside the lock.
// The lock is held through the building of a grid, so nobody ever sees a
// half-built one.

#include <cstdint>
#include <mutex>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/DesiredSize.h"
#include "font/GridKey.h"
#include "font/SharedGrid.h"
#include "font/SlotMap.h"
#include "platform/fonts/FontCatalog.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::font {

class SharedGridSet {
 public:
  // One holder's share of a grid: released exactly once, by release or when
  // it is destroyed. Moving hands the share on.
  class Ref {
   public:
    Ref() = default;
    Ref(Ref&& other) noexcept;
    Ref& operator=(Ref&& other) noexcept;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { release(); }

    void release() noexcept;

    // The share as plain parts, for a message that carries it to another
    // thread; `adopt` makes it a Ref again there. The Ref is left empty.
    struct Parts {
      SharedGridSet* set = nullptr;
      const GridKey* key = nullptr;
      SharedGrid* grid = nullptr;
    };
    Parts detach() noexcept {
      const Parts parts{set_, key_, grid_};
      set_ = nullptr;
      key_ = nullptr;
      grid_ = nullptr;
      return parts;
    }
    static Ref adopt(const Parts& parts) noexcept {
      if (parts.grid == nullptr) return {};
      return Ref(*parts.set, *parts.key, *parts.grid);
    }

    explicit operator bool() const noexcept { return grid_ != nullptr; }
    SharedGrid& grid() const noexcept { return *grid_; }
    const GridKey& key() const noexcept { return *key_; }

   private:
    friend class SharedGridSet;
    Ref(SharedGridSet& set, const GridKey& key, SharedGrid& grid) noexcept : set_(&set), key_(&key), grid_(&grid) {}

    SharedGridSet* set_ = nullptr;
    const GridKey* key_ = nullptr;
    SharedGrid* grid_ = nullptr;
  };

  // Grids, keys and the map come from `allocator`; fonts are found in
  // `catalog`. Both outlive the set.
  SharedGridSet(Allocator& allocator, platform::fonts::FontCatalog& catalog) noexcept
      : allocator_(&allocator), catalog_(&catalog) {}
  ~SharedGridSet() { deinit(); }
  SharedGridSet(const SharedGridSet&) = delete;
  SharedGridSet& operator=(const SharedGridSet&) = delete;

  // The grid of the configuration's font settings at the size, built when
  // no holder has it yet. OutOfMemory; CannotLoadPrimaryFont when the
  // regular list is empty or its first face does not load; the errors of
  // loading the collection. A failure leaves the set as it was.
  [[nodiscard]] Result<Ref> acquire(const config::Config& config, DesiredSize size) noexcept;

  // Frees every grid and key, then the map; for the app's teardown, after
  // which no reference may be released.
  void deinit() noexcept;

  // How many grids the set holds, and how many holders the key's grid has
  // (0 when it has no entry).
  std::size_t size() const noexcept;
  std::uint32_t holders(const GridKey& key) const noexcept;

 private:
  struct KeyHash {
    std::uint64_t operator()(const GridKey* key) const noexcept { return key->hash; }
  };
  struct KeyEqual {
    bool operator()(const GridKey* a, const GridKey* b) const noexcept { return a == b || *a == *b; }
  };
  struct Entry {
    SharedGrid* grid = nullptr;
    std::uint32_t ref = 0;
  };
  using Map = SlotMap<const GridKey*, Entry, KeyHash, KeyEqual>;

  // The key's grid, built under the lock; everything made is released
  // on failure.
  [[nodiscard]] Result<SharedGrid*> build(const GridKey& key) noexcept;
  void deref(const GridKey& key) noexcept;
  void free(const GridKey* key, SharedGrid* grid) noexcept;
  void free(const GridKey* key) noexcept;

  Allocator* allocator_;
  platform::fonts::FontCatalog* catalog_;
  mutable std::mutex lock_;
  Map map_;
};

}  // namespace nimbrel::font
