/*
 * Turns a tmux layout string into a tree of cells by recursive descent, and frees such trees.
 * `parseWithChecksum` compares the checksum before anything is allocated, then has `parse` read
 * one cell and insists that it used up the body. Within `LayoutReader`, `cell` and `childrenUpTo`
 * call each other for nested lists and share one position and one stack of waiting cells. A
 * successful parse hands the caller a tree to release with the same allocator.
 */
#include "terminal/tmux/Layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "base/GrowableArray.h"
#include "base/NumberText.h"

namespace nimbrel::terminal::tmux {

namespace {

// One parse. The cells of the lists still open wait in `pending_`, the
// innermost list's last, until their list closes and moves them into a block
// of their own; whatever waits when the parse fails is freed with it.
class LayoutReader {
 public:
  LayoutReader(Allocator& alloc, std::string_view text, std::size_t& position) noexcept
      : alloc_(alloc), text_(text), position_(position) {}
  ~LayoutReader() {
    for (Layout& cell : pending_) cell.release(alloc_);
    pending_.release(alloc_);
  }
  LayoutReader(const LayoutReader&) = delete;
  LayoutReader& operator=(const LayoutReader&) = delete;

  // The cell at the position, inside `depth` lists.
  Result<Layout> cell(std::size_t depth) noexcept {
    if (position_ >= text_.size()) return fail(Error::SyntaxError);
    // `numberUpTo` stops on the delimiter, so each number is followed by a step over it. A
    // delimiter found too far along does no harm, as the text before it then fails to convert.
    const std::uint64_t width = TRY(numberUpTo(text_.find('x', position_)));
    ++position_;
    const std::uint64_t height = TRY(numberUpTo(text_.find(',', position_)));
    ++position_;
    const std::uint64_t x = TRY(numberUpTo(text_.find(',', position_)));
    ++position_;
    const std::uint64_t y = TRY(numberUpTo(text_.find_first_of(",[{", position_)));
    const char opening = text_[position_++];
    if (opening == ',') {
      // An id may also end with the text, so a missing delimiter becomes the text's size instead
      // of an error. The delimiter itself is left for `childrenUpTo` to judge.
      const std::uint64_t id = TRY(numberUpTo(std::min(text_.find_first_of(",]}", position_), text_.size())));
      if (!paneSize(width) || !paneSize(height)) return fail(Error::SyntaxError);
      return Layout{width, height, x, y, Layout::Pane{id}};
    }
    // The root is at depth 0, so brackets open at depths 0 to 31 and a pane may sit at 32.
    // Checking before the descent bounds the call stack.
    if (depth == Layout::max_depth) return fail(Error::SyntaxError);
    const bool side_by_side = opening == '{';
    const std::span<Layout> children = TRY(childrenUpTo(side_by_side ? '}' : ']', depth + 1));
    if (side_by_side) return Layout{width, height, x, y, Layout::Horizontal{children}};
    return Layout{width, height, x, y, Layout::Vertical{children}};
  }

 private:
  static bool paneSize(std::uint64_t cells) noexcept { return cells >= 1 && cells <= Layout::max_pane_size; }

  // The decimal number from the position up to `end`, where the position
  // then stands.
  Result<std::uint64_t> numberUpTo(std::size_t end) noexcept {
    if (end == std::string_view::npos) return fail(Error::SyntaxError);
    const Result<std::uint64_t> value = input::parseInteger<std::uint64_t>(text_.substr(position_, end - position_));
    if (!value) return fail(Error::SyntaxError);
    position_ = end;
    return *value;
  }

  // The cells of a list, after its opening bracket, up to and with `closing`.
  Result<std::span<Layout>> childrenUpTo(char closing, std::size_t depth) noexcept {
    // Cells of outer lists lie below `first`. In `{A,[C,D]}` the inner list starts at 1, moves C
    // and D out, and leaves A alone at 0.
    const std::size_t first = pending_.size();
    while (true) {
      Layout child = TRY(cell(depth));
      if (!pending_.append(alloc_, child)) {
        // The child is not in `pending_` yet, so the destructor would miss its blocks.
        child.release(alloc_);
        return fail(Error::OutOfMemory);
      }
      if (position_ >= text_.size()) return fail(Error::SyntaxError);
      const char next = text_[position_++];
      if (next == closing) break;
      // A comma after the 4096th cell is refused before another cell is read; a wrong bracket
      // fails here too.
      if (next != ',' || pending_.size() - first == Layout::max_children) return fail(Error::SyntaxError);
    }
    const std::span<Layout> children = TRY(alloc_.allocArray<Layout>(pending_.size() - first));
    std::uninitialized_copy(pending_.begin() + first, pending_.end(), children.begin());
    // The copies now own the nested blocks, so the originals are dropped without release. If the
    // allocation above fails, they are still pending and the destructor frees them.
    pending_.truncate(first);
    return children;
  }

  Allocator& alloc_;
  std::string_view text_;
  std::size_t& position_;
  GrowableArray<Layout> pending_;
};

}  // namespace

Result<Layout> Layout::parseWithChecksum(Allocator& alloc, std::string_view text) noexcept {
  if (text.size() < 5 || text[4] != ',') return fail(Error::SyntaxError);
  const std::string_view body = text.substr(5);
  constexpr std::string_view hex_digits = "0123456789abcdef";
  const std::uint16_t sum = checksum(body);
  const std::array<char, 4> written = {hex_digits[sum >> 12], hex_digits[(sum >> 8) & 0xF],
                                       hex_digits[(sum >> 4) & 0xF], hex_digits[sum & 0xF]};
  // Compared as text, not as a number, which is why upper-case digits fail.
  if (text.substr(0, 4) != std::string_view(written.data(), written.size())) return fail(Error::ChecksumMismatch);
  std::size_t position = 0;
  Layout layout = TRY(parse(alloc, body, position));
  if (position != body.size()) {
    layout.release(alloc);
    return fail(Error::SyntaxError);
  }
  return layout;
}

Result<Layout> Layout::parse(Allocator& alloc, std::string_view text, std::size_t& position) noexcept {
  LayoutReader reader(alloc, text, position);
  return reader.cell(0);
}

std::uint16_t Layout::checksum(std::string_view body) noexcept {
  std::uint16_t sum = 0;
  // Bit 0 rotates into bit 15 and the sum wraps at 16 bits. For "1,": 0x31 becomes 0x8018, and
  // adding 0x2c gives 0x8044. The cast keeps bytes above 0x7f from counting as negative.
  for (const char byte : body) sum = std::uint16_t(std::rotr(sum, 1) + static_cast<unsigned char>(byte));
  return sum;
}

void Layout::release(Allocator& alloc) noexcept {
  std::span<Layout> children;
  if (const auto* row = std::get_if<Horizontal>(&content)) children = row->children;
  if (const auto* column = std::get_if<Vertical>(&content)) children = column->children;
  if (children.empty()) return;
  // Children go first because their spans are stored in the block freed next. `content` is not
  // cleared, so a tree may be released once only.
  for (Layout& child : children) child.release(alloc);
  alloc.freeArray(children);
}

}  // namespace nimbrel::terminal::tmux
