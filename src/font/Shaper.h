#pragma once

// Turns one run of a row (code points, each tagged with its cell) into
// glyphs placed in cells, with the configured font features. Each renderer
// owns one and calls it on its own thread only. Shaping fonts are made once
// per face and grid; those a grid change drops are handed, once per frame,
// to the shaper's release thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "base/Wyhash.h"
#include "font/ReleaseThread.h"
#include "font/shape/Cell.h"
#include "font/shape/TextRun.h"
#include "platform/fonts/FeatureList.h"
#include "platform/fonts/ShapingBuffer.h"
#include "platform/fonts/ShapingFont.h"

namespace nimbrel::font {

class Shaper {
 public:
  struct Codepoint {
    std::uint32_t codepoint;
    std::uint32_t cluster;
  };

  // The settings of the `font-feature` values (unreadable ones are logged
  // and left out), and the release thread started. OutOfMemory and the
  // release thread's errors, with everything made undone.
  [[nodiscard]] static Result<Shaper> init(Allocator& allocator, std::span<const std::string_view> features) noexcept;

  Shaper(Shaper&&) noexcept = default;
  Shaper& operator=(Shaper&&) = delete;
  ~Shaper() { deinit(); }

  // Empties the run's text, at the start of every run.
  void beginRun() noexcept;
  // Adds a code point of the run with the cell it belongs to, and feeds
  // both to the run's hash. OutOfMemory, with the run's text as it was.
  [[nodiscard]] Result<void> addCodepoint(Wyhash& hasher, std::uint32_t codepoint, std::uint32_t cluster) noexcept;
  // The run's glyphs, valid until the next call. OutOfMemory;
  // IndexOutOfBounds for a face the grid does not have; the errors of
  // loading the face.
  [[nodiscard]] Result<std::span<const shape::Cell>> shape(const shape::TextRun& run) noexcept;
  // Hands what this frame dropped to the release thread.
  void endFrame() noexcept;
  // Releases everything and stops the release thread; a second call does
  // nothing.
  void deinit() noexcept;

  std::span<const Codepoint> codepoints() const noexcept { return codepoints_.items(); }
  std::span<const std::uint16_t> utf16() const noexcept { return utf16_.items(); }
  const platform::fonts::FeatureList& featuresDefault() const noexcept { return features_default_; }
  const platform::fonts::FeatureList& featuresConfigured() const noexcept { return features_configured_; }
  ReleaseThread& releaseThread() noexcept { return *release_thread_; }

 private:
  struct ThreadStop {
    void operator()(ReleaseThread* thread) const noexcept { ReleaseThread::destroy(thread); }
  };
  // A face's shaping font, and whether the face takes the configured
  // features only; empty until the face is first shaped.
  struct CachedFont {
    platform::fonts::ShapingFont* font = nullptr;
    bool configured_only = false;
  };

  explicit Shaper(Allocator& allocator) noexcept : allocator_(&allocator) {}

  [[nodiscard]] Result<void> useGrid(SharedGrid* grid) noexcept;
  [[nodiscard]] Result<CachedFont> cachedFont(SharedGrid& grid, CollectionIndex index) noexcept;
  [[nodiscard]] Result<void> placeGlyphs() noexcept;

  Allocator* allocator_;
  GrowableArray<Codepoint> codepoints_;
  GrowableArray<std::uint16_t> utf16_;
  platform::fonts::FeatureList features_default_;
  platform::fonts::FeatureList features_configured_;
  GrowableArray<shape::Cell> cells_;
  std::optional<platform::fonts::ShapingBuffer> buffer_;
  GrowableArray<CachedFont> font_cache_;
  // The serial of the grid the cached fonts belong to; 0 for none.
  std::uint64_t font_cache_grid_ = 0;
  GrowableArray<ReleaseObject> release_pool_;
  std::unique_ptr<ReleaseThread, ThreadStop> release_thread_;
};

}  // namespace nimbrel::font
