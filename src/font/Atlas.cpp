/*
 * Packs rectangles by asking fits for the resting row at each skyline node and taking the place
 * whose top edge is lowest. reserve then inserts a node for the new rectangle, cutCovered trims
 * what lies under it, and mergeLevelNeighbours joins equal heights, which keeps the nodes ordered
 * and free of overlap. The atlas stores no allocator, so its calls must be given the one that made
 * it. reserve hands out coordinates only: the caller writes the pixels and then calls
 * markModified.
 */
#include "font/Atlas.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace nimbrel::font {

// The span and the size are exchanged rather than copied, or the source would still point at the
// pixels and a deinit of both would free them twice. Atomics cannot be moved, so their values are
// loaded.
Atlas::Atlas(Atlas&& other) noexcept
    : pixels_(std::exchange(other.pixels_, {})),
      nodes_(std::move(other.nodes_)),
      size_(std::exchange(other.size_, 0)),
      format_(other.format_),
      modified_(other.modified_.load()),
      resized_(other.resized_.load()) {}

Atlas& Atlas::operator=(Atlas&& other) noexcept {
  pixels_ = std::exchange(other.pixels_, {});
  nodes_ = std::move(other.nodes_);
  size_ = std::exchange(other.size_, 0);
  format_ = other.format_;
  modified_.store(other.modified_.load());
  resized_.store(other.resized_.load());
  return *this;
}

Result<Atlas> Atlas::init(Allocator& allocator, std::uint32_t size, Format format) noexcept {
  Atlas atlas;
  atlas.size_ = size;
  atlas.format_ = format;
  atlas.pixels_ = TRY(allocator.allocArray<std::uint8_t>(std::size_t(size) * size * std::size_t(format)));
  std::memset(atlas.pixels_.data(), 0, atlas.pixels_.size());
  // A side of 2 or less is all border, and size - 2 could wrap below zero; without a node, reserve
  // answers AtlasFull.
  if (size > 2) {
    if (auto appended = atlas.nodes_.append(allocator, Node{1, 1, size - 2}); !appended) {
      atlas.deinit(allocator);
      return fail(appended.error());
    }
  }
  return atlas;
}

void Atlas::deinit(Allocator& allocator) noexcept {
  if (!pixels_.empty()) allocator.freeArray(pixels_);
  pixels_ = {};
  nodes_.release(allocator);
  size_ = 0;
}

bool Atlas::fits(std::size_t index, std::uint32_t width, std::uint32_t height, std::uint32_t& y) const noexcept {
  // The right and bottom edges may reach this bound but not pass it: for a side of 32 it is 31, so
  // from x = 1 a width of 30 fits and 31 does not. The sums are 64-bit so that a huge width cannot
  // wrap.
  const std::uint64_t limit = size_ == 0 ? 0 : size_ - 1;
  const Node& start = nodes_[index];
  if (std::uint64_t(start.x) + width > limit) return false;
  y = start.y;
  std::int64_t left = width;
  for (std::size_t i = index; left > 0 && i < nodes_.size(); ++i) {
    y = std::max(y, nodes_[i].y);
    if (std::uint64_t(y) + height > limit) return false;
    left -= nodes_[i].width;
  }
  return true;
}

Result<Atlas::Region> Atlas::reserve(Allocator& allocator, std::uint32_t width, std::uint32_t height) noexcept {
  if (width == 0 && height == 0) return Region{0, 0, 0, 0};
  if (nodes_.empty()) return fail(Error::AtlasFull);

  std::optional<std::size_t> best;
  std::uint32_t best_y = 0;
  std::uint64_t best_top = 0;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    std::uint32_t y = 0;
    if (!fits(i, width, height, y)) continue;
    const std::uint64_t top = std::uint64_t(y) + height;
    const bool better = !best || top < best_top ||
                        (top == best_top && nodes_[i].width != 0 && nodes_[i].width < nodes_[*best].width);
    if (better) {
      best = i;
      best_y = y;
      best_top = top;
    }
  }
  if (!best) return fail(Error::AtlasFull);

  const std::uint32_t x = nodes_[*best].x;
  // Room is made before the skyline is touched, so that running out of memory leaves it unchanged.
  if (nodes_.size() == nodes_.capacity()) {
    TRY(nodes_.reserve(allocator, nodes_.size() + nodes_.size() / 2 + 10));
  }
  (void)nodes_.append(allocator, Node{});  // room is reserved: cannot fail
  // The span is taken after the append, since growing may move the storage. Copying backwards lets
  // the overlapping ranges shift by one place.
  auto items = nodes_.items();
  std::copy_backward(items.begin() + std::ptrdiff_t(*best), items.end() - 1, items.end());
  items[*best] = Node{x, best_y + height, width};

  // Cutting comes first, because merging adds widths and needs nodes that no longer overlap.
  cutCovered(*best);
  mergeLevelNeighbours();
  return Region{x, best_y, width, height};
}

Result<void> Atlas::grow(Allocator& allocator, std::uint32_t size) noexcept {
  if (size <= size_ || size_ < 2) return fail(Error::AtlasFull);
  const std::size_t bytes_per_pixel = std::size_t(format_);
  // Both allocations come before the first change; if the second fails, only spare node capacity
  // remains.
  if (nodes_.size() == nodes_.capacity()) TRY(nodes_.reserve(allocator, nodes_.size() + 1));
  std::span<std::uint8_t> grown = TRY(allocator.allocArray<std::uint8_t>(std::size_t(size) * size * bytes_per_pixel));
  std::memset(grown.data(), 0, grown.size());
  const std::size_t old_row = std::size_t(size_) * bytes_per_pixel;
  const std::size_t new_row = std::size_t(size) * bytes_per_pixel;
  // The border rows are blank in both.
  for (std::size_t y = 1; y + 1 < size_; ++y) {
    std::memcpy(grown.data() + y * new_row, pixels_.data() + y * old_row, old_row);
  }
  allocator.freeArray(pixels_);
  pixels_ = grown;
  // The old last column was a border; it is usable now.
  (void)nodes_.append(allocator, Node{size_ - 1, 1, size - size_});  // room is reserved
  // The row lengths and the new node above are worked out from the old side, so it changes only
  // now. Growing 32 to 64 adds node {31, 1, 32}, columns 31 to 62.
  size_ = size;
  markModified();
  resized_.fetch_add(1, std::memory_order_acq_rel);
  return {};
}

// Works on the nodes after the inserted one. With {1, 34, 6} inserted the right edge is 7: {1, 10,
// 4} goes whole and {5, 30, 4} becomes {7, 30, 2}.
void Atlas::cutCovered(std::size_t index) noexcept {
  const std::uint32_t right = nodes_[index].x + nodes_[index].width;
  while (index + 1 < nodes_.size()) {
    Node& next = nodes_[index + 1];
    if (next.x >= right) break;
    const std::uint32_t overlap = right - next.x;
    if (overlap < next.width) {
      next.x += overlap;
      next.width -= overlap;
      break;
    }
    nodes_.removeAt(index + 1);
  }
}

// The index stays put after a merge, so a run of several level nodes folds into one.
void Atlas::mergeLevelNeighbours() noexcept {
  std::size_t i = 0;
  while (i + 1 < nodes_.size()) {
    if (nodes_[i].y == nodes_[i + 1].y) {
      nodes_[i].width += nodes_[i + 1].width;
      nodes_.removeAt(i + 1);
    } else {
      ++i;
    }
  }
}

}  // namespace nimbrel::font
