/*
 * Edits text in one buffer split by two numbers: first_length_ bytes before the cursor,
 * gap_length_ free bytes, and the text after the cursor in what remains. Deleting only widens the
 * gap, while moving the cursor carries bytes across it. Searches over the whole text go through
 * gathered(), which leaves the cursor at the end, so callers note the cursor first and set it
 * again afterwards. Edits that can join two clusters finish in settleOnClusterBoundary().
 */
#include "tui/TextInput.h"

#include <cstring>

#include "tui/unicode/GraphemeIterator.h"

namespace nimbrel::tui {
namespace {

// Room added beyond what an insertion needs, so that typing one character
// at a time rarely reallocates.
constexpr std::size_t growth = 512;

// Word boundaries are clusters of one space byte alone: a space carrying a
// combining mark is part of a word, so the cursor never lands inside a
// cluster.
bool isSpace(std::string_view text, unicode::GraphemeIterator::Range cluster) noexcept {
  return cluster.length == 1 && text[cluster.start] == ' ';
}

}  // namespace

TextInput::~TextInput() {
  if (!buffer_.empty()) allocator_.freeArray(buffer_);
}

// `bytes` must not refer to this input's own text: growing frees the old buffer while later
// clusters are still to be copied.
Result<void> TextInput::insertSliceAtCursor(std::string_view bytes) noexcept {
  unicode::GraphemeIterator clusters(bytes);
  Result<void> inserted;
  while (const auto cluster = clusters.next()) {
    if (cluster->length == 0) continue;
    // Growing on equality too keeps at least one free byte after each insertion: a gap of 1 is not
    // enough for a cluster of 1.
    if (gap_length_ <= cluster->length) {
      inserted = grow(cluster->length);
      // Leaves the loop without returning, as the clusters already inserted may have joined the
      // text after them and the cursor must still settle.
      if (!inserted) break;
    }
    std::memcpy(buffer_.data() + first_length_, bytes.data() + cluster->start, cluster->length);
    first_length_ += cluster->length;
    gap_length_ -= cluster->length;
  }
  settleOnClusterBoundary();
  return inserted;
}

Result<void> TextInput::grow(std::size_t needed) noexcept {
  const std::size_t after = afterCursor().size();
  // A failure returns here, before any member has changed. The first cluster of 3 bytes gives 3 +
  // 0 + 512 = 515.
  const std::span<char> grown = TRY(allocator_.allocArray<char>(needed + buffer_.size() + growth));
  if (!buffer_.empty()) {
    std::memcpy(grown.data(), buffer_.data(), first_length_);
    // The tail goes to the very end of the new buffer. afterCursor() still reads the old one, so
    // buffer_ may be replaced only after this copy.
    std::memcpy(grown.data() + grown.size() - after, afterCursor().data(), after);
    allocator_.freeArray(buffer_);
  }
  buffer_ = grown;
  gap_length_ = grown.size() - first_length_ - after;
  return {};
}

void TextInput::settleOnClusterBoundary() noexcept {
  const std::size_t cursor = first_length_;
  const std::string_view text = gathered();
  unicode::GraphemeIterator clusters(text);
  std::size_t boundary = text.size();
  while (const auto cluster = clusters.next()) {
    // The first cluster starting at or after the cursor marks the boundary. With one regional
    // indicator of 4 bytes typed before another, the cursor is at 4 inside a cluster of 8, and
    // moves on to 8. If no cluster starts there, the end of the text is taken.
    if (cluster->start >= cursor) {
      boundary = cluster->start;
      break;
    }
  }
  moveCursorTo(boundary);
}

// The view lasts only until the next cursor move or edit shifts the bytes, so callers keep
// positions from it, not text.
std::string_view TextInput::gathered() noexcept {
  moveCursorTo(first_length_ + afterCursor().size());
  return beforeCursor();
}

// `position` counts text bytes without the gap and must not exceed the text's length. The gap
// keeps its size; memmove is needed because the two ranges overlap when more bytes move than the
// gap holds.
void TextInput::moveCursorTo(std::size_t position) noexcept {
  char* const data = buffer_.data();
  if (position < first_length_) {
    std::memmove(data + position + gap_length_, data + position, first_length_ - position);
  } else if (position > first_length_) {
    std::memmove(data + first_length_, data + first_length_ + gap_length_, position - first_length_);
  }
  first_length_ = position;
}

std::size_t TextInput::wordStartBefore(std::size_t cursor) noexcept {
  const std::string_view text = gathered().substr(0, cursor);
  unicode::GraphemeIterator clusters(text);
  std::size_t start = 0;
  bool after_space = true;
  while (const auto cluster = clusters.next()) {
    const bool space = isSpace(text, *cluster);
    // Only a word's first cluster sets the start, so trailing spaces are passed over: "rose  "
    // gives 0 from its end. Text of spaces alone gives 0 as well.
    if (!space && after_space) start = cluster->start;
    after_space = space;
  }
  return start;
}

std::size_t TextInput::wordEndAfter(std::size_t cursor) noexcept {
  const std::string_view text = gathered();
  unicode::GraphemeIterator clusters(text);
  bool in_word = false;
  while (const auto cluster = clusters.next()) {
    if (cluster->start < cursor) continue;
    const bool space = isSpace(text, *cluster);
    // Spaces before the word do not stop the search: from the start of "  pine dawn" it returns 6.
    if (space && in_word) return cluster->start;
    in_word = in_word || !space;
  }
  return text.size();
}

void TextInput::moveBackwardWordwise() noexcept {
  const std::size_t cursor = first_length_;
  moveCursorTo(wordStartBefore(cursor));
}

void TextInput::moveForwardWordwise() noexcept {
  const std::size_t cursor = first_length_;
  moveCursorTo(wordEndAfter(cursor));
}

void TextInput::deleteWordBefore() noexcept {
  const std::size_t cursor = first_length_;
  const std::size_t start = wordStartBefore(cursor);
  // The search left the cursor at the end; without this the gap would swallow the wrong bytes. In
  // "rose pi|ne dawn" the cursor returns to 7, and the gap then takes the 2 bytes back to 5.
  moveCursorTo(cursor);
  gap_length_ += cursor - start;
  first_length_ = start;
  settleOnClusterBoundary();
}

void TextInput::deleteWordAfter() noexcept {
  const std::size_t cursor = first_length_;
  const std::size_t end = wordEndAfter(cursor);
  moveCursorTo(cursor);
  // Widening the gap without touching first_length_ drops the bytes right after the cursor.
  gap_length_ += end - cursor;
  settleOnClusterBoundary();
}

std::size_t TextInput::lastClusterStart() const noexcept {
  const std::string_view before = beforeCursor();
  unicode::GraphemeIterator clusters(before);
  // Stays 0 when nothing precedes the cursor, which makes deleting and moving left do nothing
  // there.
  std::size_t start = 0;
  while (const auto cluster = clusters.next()) start = cluster->start;
  return start;
}

std::size_t TextInput::firstClusterLength() const noexcept {
  unicode::GraphemeIterator clusters(afterCursor());
  const auto cluster = clusters.next();
  return cluster ? cluster->length : 0;
}

void TextInput::deleteBeforeCursor() noexcept {
  const std::size_t start = lastClusterStart();
  gap_length_ += first_length_ - start;
  first_length_ = start;
  settleOnClusterBoundary();
}

void TextInput::deleteAfterCursor() noexcept {
  gap_length_ += firstClusterLength();
  settleOnClusterBoundary();
}

void TextInput::cursorLeft() noexcept { moveCursorTo(lastClusterStart()); }

void TextInput::cursorRight() noexcept { moveCursorTo(first_length_ + firstClusterLength()); }

void TextInput::moveToStart() noexcept { moveCursorTo(0); }

void TextInput::moveToEnd() noexcept { moveCursorTo(first_length_ + afterCursor().size()); }

// No text is left after the cursor for a cluster to join with, so there is no need to settle.
void TextInput::deleteToEnd() noexcept { gap_length_ = buffer_.size() - first_length_; }

void TextInput::deleteToStart() noexcept {
  gap_length_ += first_length_;
  first_length_ = 0;
  settleOnClusterBoundary();
}

void TextInput::clearRetainingCapacity() noexcept {
  first_length_ = 0;
  gap_length_ = buffer_.size();
}

}  // namespace nimbrel::tui
