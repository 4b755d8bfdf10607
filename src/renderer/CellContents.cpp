/*
 * Holds the cell backgrounds and glyph lists of a grid, all taken from one allocator. resize
 * builds a whole new set before it gives up the old one, and the add methods go through append,
 * which grows a full list. Clearing keeps the storage for refilling. Row y lives in lists_[y + 1],
 * between the two cursor lists, and resize must have succeeded before a row or cursor is
 * addressed.
 */
#include "renderer/CellContents.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nimbrel::renderer {

namespace {

// Room a row list starts with: three records per column hold ordinary rows
// with their decorations without growing.
constexpr std::size_t records_per_column = 3;

// Half as much again plus four: 12 becomes 22, and 0 becomes 4, so a list without storage can grow
// too. The 64-bit sum cannot wrap before it is cut to the 32-bit limit.
std::uint32_t grownCapacity(std::uint32_t old) noexcept {
  const std::uint64_t grown = std::uint64_t{old} + old / 2 + 4;
  return std::uint32_t(std::min<std::uint64_t>(grown, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

CellContents::~CellContents() { release(backgrounds_, lists_); }

void CellContents::release(std::span<CellBg> backgrounds, std::span<TextList> lists) noexcept {
  // Items go first, because the pointers to them live in the list array; a capacity of zero means
  // nothing was allocated.
  for (TextList& list : lists) {
    if (list.capacity_ != 0) allocator_.freeArray(std::span(list.items_, list.capacity_));
  }
  if (!lists.empty()) allocator_.freeArray(lists);
  if (!backgrounds.empty()) allocator_.freeArray(backgrounds);
}

Result<void> CellContents::resize(std::uint16_t cols, std::uint16_t rows) noexcept {
  std::span<CellBg> backgrounds;
  std::span<TextList> lists;
  // Everything made so far goes back when a later allocation fails.
  const auto made = [&]() -> Result<void> {
    if (const std::size_t cells = std::size_t(cols) * rows; cells != 0) {
      backgrounds = TRY(allocator_.allocArray<CellBg>(cells));
      std::ranges::fill(backgrounds, CellBg{});
    }
    lists = TRY(allocator_.allocArray<TextList>(std::size_t(rows) + 2));
    // Emptied before the first record allocation, since release reads the capacity of all lists
    // when a later allocation fails.
    std::ranges::fill(lists, TextList{});
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const bool cursor_list = i == 0 || i == lists.size() - 1;
      const std::size_t room = cursor_list ? 1 : std::size_t(cols) * records_per_column;
      if (room == 0) continue;
      lists[i].items_ = TRY(allocator_.allocArray<CellText>(room)).data();
      // Set once the allocation has succeeded, so a list that failed still counts as having no
      // storage.
      lists[i].capacity_ = std::uint32_t(room);
    }
    return {};
  }();
  if (!made) {
    release(backgrounds, lists);
    return made;
  }
  release(backgrounds_, lists_);
  backgrounds_ = backgrounds;
  lists_ = lists;
  cols_ = cols;
  rows_ = rows;
  return {};
}

void CellContents::reset() noexcept {
  std::ranges::fill(backgrounds_, CellBg{});
  for (TextList& list : lists_) list.size_ = 0;
}

void CellContents::clearRow(std::uint16_t y) noexcept {
  std::ranges::fill(backgrounds_.subspan(std::size_t(y) * cols_, cols_), CellBg{});
  lists_[std::size_t(y) + 1].size_ = 0;
}

void CellContents::clearCursors() noexcept {
  lists_.front().size_ = 0;
  lists_.back().size_ = 0;
}

Result<void> CellContents::addText(std::uint16_t y, const CellText& text) noexcept {
  return append(lists_[std::size_t(y) + 1], text);
}

Result<void> CellContents::addCursor(CursorLayer layer, const CellText& text) noexcept {
  return append(layer == CursorLayer::behind ? lists_.front() : lists_.back(), text);
}

Result<void> CellContents::append(TextList& list, const CellText& text) noexcept {
  if (list.size_ == list.capacity_) {
    // At the limit grownCapacity would return the same number, and the write below would run past
    // the end.
    if (list.capacity_ == std::numeric_limits<std::uint32_t>::max()) return fail(Error::OutOfMemory);
    const std::uint32_t capacity = grownCapacity(list.capacity_);
    // The new room is in hand before the list changes, so a failure here leaves the old records in
    // place.
    const std::span<CellText> room = TRY(allocator_.allocArray<CellText>(capacity));
    if (list.size_ != 0) std::memcpy(room.data(), list.items_, list.size_ * sizeof(CellText));
    if (list.capacity_ != 0) allocator_.freeArray(std::span(list.items_, list.capacity_));
    list.items_ = room.data();
    list.capacity_ = capacity;
  }
  list.items_[list.size_++] = text;
  return {};
}

}  // namespace nimbrel::renderer
