#pragma once

// A one-line text field kept as a gap buffer: the bytes before the cursor at
// the buffer's start, those after it at its end, the free room between, so
// that typing and deleting at the cursor move nothing else. Words are
// separated by spaces.

#include <cstddef>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::tui {

class TextInput {
 public:
  explicit TextInput(Allocator& allocator) noexcept : allocator_(allocator) {}
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;
  ~TextInput();

  // Inserts `bytes` at the cursor, one grapheme cluster at a time, and
  // leaves the cursor after them, or after the cluster they became part of. OutOfMemory when the buffer cannot grow,
  // with the clusters before the failing one inserted.
  [[nodiscard]] Result<void> insertSliceAtCursor(std::string_view bytes) noexcept;

  // Back over spaces, then over the word before them.
  void moveBackwardWordwise() noexcept;
  // Forward over spaces, then over the word after them, to before the
  // space that follows.
  void moveForwardWordwise() noexcept;
  // Removes what moveBackwardWordwise would pass over.
  void deleteWordBefore() noexcept;
  // Removes what moveForwardWordwise would pass over.
  void deleteWordAfter() noexcept;

  // The grapheme cluster before (or after) the cursor removed, or passed
  // over; nothing at the start (or the end) of the text.
  void deleteBeforeCursor() noexcept;
  void deleteAfterCursor() noexcept;
  void cursorLeft() noexcept;
  void cursorRight() noexcept;
  // The cursor to an end of the text, or the text between it and that end
  // removed.
  void moveToStart() noexcept;
  void moveToEnd() noexcept;
  void deleteToEnd() noexcept;
  void deleteToStart() noexcept;
  // Empties the text; the buffer is kept for what is typed next.
  void clearRetainingCapacity() noexcept;

  std::string_view beforeCursor() const noexcept { return {buffer_.data(), first_length_}; }
  std::string_view afterCursor() const noexcept {
    const std::size_t after = first_length_ + gap_length_;
    return {buffer_.data() + after, buffer_.size() - after};
  }
  std::size_t capacity() const noexcept { return buffer_.size(); }

 private:
  // A new buffer with room for `needed` bytes and 512 more. OutOfMemory.
  [[nodiscard]] Result<void> grow(std::size_t needed) noexcept;
  // The whole text, the cursor moved to its end for the while.
  std::string_view gathered() noexcept;
  void moveCursorTo(std::size_t position) noexcept;
  // Text joined by an edit can make one cluster of two: the cursor then
  // moves on to the end of it.
  void settleOnClusterBoundary() noexcept;
  std::size_t wordStartBefore(std::size_t cursor) noexcept;
  std::size_t wordEndAfter(std::size_t cursor) noexcept;
  std::size_t lastClusterStart() const noexcept;
  std::size_t firstClusterLength() const noexcept;

  Allocator& allocator_;
  std::span<char> buffer_;
  std::size_t first_length_ = 0;
  std::size_t gap_length_ = 0;
};

}  // namespace nimbrel::tui
