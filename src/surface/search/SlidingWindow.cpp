/*
 * Searches the text of pages as one stream of bytes while holding only the pages still needed.
 * append adds a page's bytes to data_, the cell of each byte to cells_ and an entry to pages_;
 * next finds a hit, has highlight turn its bytes back into rows and columns, and drops pages once
 * they are searched through. Positions count from the start of the stream, and subtracting base_
 * gives the index into the buffers. For a reverse search the pages come bottom first, and both
 * text and needle are turned round, so the same scan serves both directions.
 */
#include "surface/search/SlidingWindow.h"

#include <algorithm>
#include <utility>

#include "base/TextBuffer.h"
#include "surface/search/CaselessFind.h"

namespace nimbrel::surface::search {

using terminal::formatter::PagePoint;

namespace {

// A page's text as the search reads it: soft-wrapped rows joined.
terminal::formatter::PageFormatter plainFormatter(const terminal::Page& page) noexcept {
  terminal::formatter::PageFormatter formatter;
  formatter.page = &page;
  formatter.opts.emit = terminal::formatter::Format::plain;
  formatter.opts.unwrap = true;
  return formatter;
}

}  // namespace

SlidingWindow::SlidingWindow(Allocator& allocator, Direction direction) noexcept
    : allocator_(&allocator), direction_(direction), data_(allocator), cells_(allocator), pages_(allocator) {}

SlidingWindow::SlidingWindow(SlidingWindow&& other) noexcept
    : allocator_(other.allocator_),
      direction_(other.direction_),
      needle_(std::exchange(other.needle_, {})),
      overlap_(std::exchange(other.overlap_, {})),
      data_(*other.allocator_),
      cells_(*other.allocator_),
      pages_(*other.allocator_),
      base_(other.base_),
      searched_(other.searched_),
      skip_before_(other.skip_before_),
      scratch_(std::exchange(other.scratch_, {})) {
  // Moved only before anything is appended.
  other.clear();
}

SlidingWindow::~SlidingWindow() {
  needle_.release(*allocator_);
  overlap_.release(*allocator_);
  scratch_.release(*allocator_);
}

Result<SlidingWindow> SlidingWindow::init(Allocator& allocator, std::string_view needle,
                                          Direction direction) noexcept {
  SlidingWindow window(allocator, direction);
  TRY(window.needle_.reserve(allocator, needle.size()));
  // Room for the bytes find joins across the buffer's wrap, made here so that find has nothing to
  // allocate.
  TRY(window.overlap_.append(allocator, '\0', 2 * needle.size()));
  for (const char c : needle) (void)window.needle_.append(allocator, asciiLower(c));
  if (direction == Direction::reverse) std::ranges::reverse(window.needle_.items());
  return window;
}

void SlidingWindow::clear() noexcept {
  base_ = searched_ = skip_before_ = 0;
  data_.clear();
  cells_.clear();
  pages_.clear();
}

Result<std::size_t> SlidingWindow::append(const terminal::PageListNode& node) noexcept {
  const terminal::Page& page = node.page;
  TextBuffer text(*allocator_);
  terminal::formatter::PointMap points(*allocator_);
  terminal::formatter::PageFormatter formatter = plainFormatter(page);
  formatter.point_map = &points;
  if (const auto formatted = formatter.format(text); !formatted) return fail(Error::OutOfMemory);
  if (text.text().empty()) return 0;
  if (!page.getRow(page.size.rows - 1).wrap()) {
    // A hard line end, so that a match across it needs a line end too.
    TRY(text.write("\n"));
    TRY(points.append(PagePoint{std::uint16_t(page.size.cols - 1), std::uint32_t(page.size.rows - 1)}));
  }
  const std::string_view bytes = text.text();
  const std::span<const PagePoint> cells = points.items();
  // All three are reserved before anything is added: a failure leaves the window as it was, and
  // the buffers cannot get out of step.
  TRY(data_.reserve(bytes.size()));
  TRY(cells_.reserve(cells.size()));
  TRY(pages_.reserve(1));
  if (direction_ == Direction::forward) {
    (void)data_.append(bytes);
    (void)cells_.append(cells);
  } else {
    // "ab" with its line end goes in as the line end, "b", "a", each byte with its own cell.
    for (std::size_t i = bytes.size(); i-- > 0;) {
      (void)data_.push(bytes[i]);
      (void)cells_.push(cells[i]);
    }
  }
  (void)pages_.push(PageEntry{&node, node.serial, end() - bytes.size(), bytes.size(), page.size.rows});
  return bytes.size();
}

// Counts what append would add without storing it: 0 for a page without text, and one more for a
// hard line end.
Result<std::size_t> SlidingWindow::textLength(const terminal::PageListNode& node) noexcept {
  input::CountingWriter counter;
  const terminal::formatter::PageFormatter formatter = plainFormatter(node.page);
  if (const auto formatted = formatter.format(counter); !formatted) return fail(Error::OutOfMemory);
  if (counter.count == 0) return 0;
  return counter.count + (node.page.getRow(node.page.size.rows - 1).wrap() ? 0 : 1);
}

// The three searches go in order of position, so the lowest hit is returned. `from` must not lie
// before base_.
std::optional<std::uint64_t> SlidingWindow::find(std::uint64_t from) noexcept {
  const std::string_view needle(needle_.begin(), needle_.size());
  const auto [first, second] = data_.spansFrom(from - base_);
  if (const auto hit = findIgnoringCase(first, needle)) return from + *hit;
  if (second.empty()) return std::nullopt;
  // A match across the buffer's wrap: the ends of both spans side by side.
  const std::size_t tail = std::min(needle.size() - 1, first.size());
  // A match across the wrap has at least one byte on each side, so n - 1 bytes of each are enough:
  // 4 and 4 for a needle of 5.
  const std::size_t head = std::min(needle.size() - 1, second.size());
  char* const overlap = overlap_.begin();
  std::copy(first.end() - std::ptrdiff_t(tail), first.end(), overlap);
  std::copy(second.begin(), second.begin() + std::ptrdiff_t(head), overlap + tail);
  if (const auto hit = findIgnoringCase({overlap, tail + head}, needle); hit && *hit < tail) {
    // From 100, with 50 bytes in the first span and a tail of 4, a hit at 1 is position 100 + 50 -
    // 4 + 1 = 147.
    return from + first.size() - tail + *hit;
  }
  if (const auto hit = findIgnoringCase(second, needle)) return from + first.size() + *hit;
  return std::nullopt;
}

Result<std::optional<FlattenedHighlight>> SlidingWindow::next() noexcept {
  const std::size_t n = needle_.size();
  // Needs a needle of at least one byte, as n - 1 is used below; changeNeedle starts no search for
  // an empty one.
  while (end() - searched_ >= n) {
    const std::optional<std::uint64_t> hit = find(searched_);
    if (!hit) {
      // The last n - 1 bytes may begin a match that the next page completes: with the end at 100
      // and a needle of 5, the search resumes at 96.
      searched_ = end() - (n - 1);
      dropBefore(searched_);
      return std::nullopt;
    }
    if (*hit < skip_before_) {
      searched_ = *hit + 1;
      continue;
    }
    const FlattenedHighlight match = TRY(highlight(*hit, *hit + n - 1));
    // Moves on by one byte and not by n, so overlapping matches count: "aa" is found twice in
    // "aaa". It comes after highlight, so a match whose highlight failed is found again by the
    // next call.
    searched_ = *hit + 1;
    return match;
  }
  return std::nullopt;
}

std::size_t SlidingWindow::entryAt(std::uint64_t position) const noexcept {
  std::size_t i = 0;
  while (i + 1 < pages_.size() && pages_[i].start + pages_[i].length <= position) ++i;
  return i;
}

Result<FlattenedHighlight> SlidingWindow::highlight(std::uint64_t first, std::uint64_t last) noexcept {
  const bool forward = direction_ == Direction::forward;
  // In reverse the first byte of a hit is the lowest on the screen, so the ends change places.
  const std::uint64_t top = forward ? first : last;
  const std::uint64_t bottom = forward ? last : first;
  const PagePoint top_cell = cells_[top - base_];
  const PagePoint bottom_cell = cells_[bottom - base_];
  const std::size_t top_entry = entryAt(top);
  const std::size_t bottom_entry = entryAt(bottom);
  scratch_.clear();
  // In reverse the entries run from the bottom page up, so the top of the match has the higher
  // index and the steps go down from it.
  const std::size_t count = (forward ? bottom_entry - top_entry : top_entry - bottom_entry) + 1;
  TRY(scratch_.reserve(*allocator_, count));
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t index = forward ? top_entry + step : top_entry - step;
    const PageEntry& entry = pages_[index];
    const auto start = std::uint16_t(index == top_entry ? top_cell.y : 0);
    // The end row is exclusive: a match from row 23 of a 24-row page to row 0 of the next gives 23
    // to 24 and 0 to 1.
    const auto end = std::uint16_t(index == bottom_entry ? bottom_cell.y + 1 : entry.rows);
    (void)scratch_.append(*allocator_, HighlightChunk{entry.node, entry.serial, start, end});
  }
  return FlattenedHighlight{scratch_.items(), top_cell.x, bottom_cell.x};
}

void SlidingWindow::dropBefore(std::uint64_t position) noexcept {
  // Only whole pages go; the one that holds `position` stays, earlier bytes included. base_ grows
  // by what the buffers lose, so positions stay valid.
  while (!pages_.empty() && pages_[0].start + pages_[0].length <= position) {
    const std::size_t length = pages_[0].length;
    data_.dropFront(length);
    cells_.dropFront(length);
    base_ += length;
    pages_.dropFront(1);
  }
}

}  // namespace nimbrel::surface::search
