#pragma once

// What the GPU draws of the grid each frame: one background per cell and,
// drawn in order, a list of glyph records for the cursor behind the text,
// one per screen row, and one for the cursor in front of the text. Row lists
// keep their records between frames, so only changed rows are rebuilt.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "renderer/CellBg.h"
#include "renderer/CellText.h"

namespace nimbrel::renderer {

class CellContents {
 public:
  // A growable list of glyph records.
  class TextList {
   public:
    std::span<const CellText> items() const noexcept { return {items_, size_}; }
    std::size_t capacity() const noexcept { return capacity_; }

   private:
    friend class CellContents;
    CellText* items_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
  };

  // The block cursor lies under the text; every other shape over it.
  enum class CursorLayer : std::uint8_t { behind, in_front };

  explicit CellContents(Allocator& allocator) noexcept : allocator_(allocator) {}
  ~CellContents();
  CellContents(const CellContents&) = delete;
  CellContents& operator=(const CellContents&) = delete;

  // Contents for a `cols` × `rows` grid, every background clear and every
  // list empty. OutOfMemory keeps the previous contents whole.
  [[nodiscard]] Result<void> resize(std::uint16_t cols, std::uint16_t rows) noexcept;
  // Clears every background and empties every list.
  void reset() noexcept;
  // Clears row `y`'s backgrounds and empties its list.
  void clearRow(std::uint16_t y) noexcept;
  void clearCursors() noexcept;

  std::uint16_t cols() const noexcept { return cols_; }
  std::uint16_t rows() const noexcept { return rows_; }
  CellBg& background(std::uint16_t x, std::uint16_t y) noexcept {
    return backgrounds_[std::size_t(y) * cols_ + x];
  }
  // Row-major, as the background shader reads them.
  std::span<const CellBg> backgrounds() const noexcept { return backgrounds_; }
  // In drawing order: the cursor behind, rows top to bottom, the cursor in front.
  std::span<const TextList> lists() const noexcept { return lists_; }

  // OutOfMemory leaves the list as it was.
  [[nodiscard]] Result<void> addText(std::uint16_t y, const CellText& text) noexcept;
  [[nodiscard]] Result<void> addCursor(CursorLayer layer, const CellText& text) noexcept;

 private:
  [[nodiscard]] Result<void> append(TextList& list, const CellText& text) noexcept;
  void release(std::span<CellBg> backgrounds, std::span<TextList> lists) noexcept;

  Allocator& allocator_;
  std::uint16_t cols_ = 0;
  std::uint16_t rows_ = 0;
  std::span<CellBg> backgrounds_;
  std::span<TextList> lists_;
};

}  // namespace nimbrel::renderer
