#pragma once

// A square texture that glyph bitmaps are packed into. Free space is kept as
// a skyline: left to right, the segments of the upper outline of everything
// packed so far, each new rectangle placed on it as low as possible. The
// last column and row are never given out, and the first ones are kept
// blank as well, so sampling at a glyph's edge never reads a neighbour.
//
// It takes no lock: its grid's write lock guards it.

#include <atomic>
#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"

namespace nimbrel::font {

class Atlas {
 public:
  enum class Format : std::uint8_t { grayscale = 1, bgra = 4 };

  struct Node {
    std::uint32_t x;
    std::uint32_t y;
    std::uint32_t width;
    friend bool operator==(const Node&, const Node&) = default;
  };

  struct Region {
    std::uint32_t x;
    std::uint32_t y;
    std::uint32_t width;
    std::uint32_t height;
    friend bool operator==(const Region&, const Region&) = default;
  };

  Atlas() = default;
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;
  Atlas(Atlas&& other) noexcept;
  // The atlas moved onto must hold nothing: release it first.
  Atlas& operator=(Atlas&& other) noexcept;

  // Zeroed pixels of size × size and one node over the usable columns.
  // OutOfMemory.
  [[nodiscard]] static Result<Atlas> init(Allocator& allocator, std::uint32_t size, Format format) noexcept;
  // The pixels, then the node list; an atlas holding nothing makes no call.
  void deinit(Allocator& allocator) noexcept;

  // Room for a width × height rectangle. AtlasFull when nothing fits;
  // OutOfMemory when the node list cannot grow. On error nothing changed.
  [[nodiscard]] Result<Region> reserve(Allocator& allocator, std::uint32_t width, std::uint32_t height) noexcept;
  // A bigger side, keeping every packed pixel where it was and handing out
  // the new columns and rows. OutOfMemory leaves the atlas as it was.
  [[nodiscard]] Result<void> grow(Allocator& allocator, std::uint32_t size) noexcept;

  std::uint32_t size() const noexcept { return size_; }
  Format format() const noexcept { return format_; }
  std::span<std::uint8_t> pixels() noexcept { return pixels_; }
  // Counts the writes into the pixels, so that a renderer knows when to
  // upload them again; bumped after each write.
  std::uint64_t modified() const noexcept { return modified_.load(std::memory_order_acquire); }
  void markModified() noexcept { modified_.fetch_add(1, std::memory_order_acq_rel); }
  // Counts the growths, after which the texture is made anew.
  std::uint64_t resized() const noexcept { return resized_.load(std::memory_order_acquire); }
  std::span<const Node> nodes() const noexcept { return nodes_.items(); }
  // For tests and growth: the skyline as given.
  GrowableArray<Node>& nodeList() noexcept { return nodes_; }

 private:
  // Whether a rectangle starting at node `index` fits, and the lowest row
  // it may sit on there.
  bool fits(std::size_t index, std::uint32_t width, std::uint32_t height, std::uint32_t& y) const noexcept;
  void cutCovered(std::size_t index) noexcept;
  void mergeLevelNeighbours() noexcept;

  std::span<std::uint8_t> pixels_;
  GrowableArray<Node> nodes_;
  std::uint32_t size_ = 0;
  Format format_ = Format::grayscale;
  std::atomic<std::uint64_t> modified_{0};
  std::atomic<std::uint64_t> resized_{0};
};

}  // namespace nimbrel::font
