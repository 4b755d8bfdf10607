// Reads its input as a sequence of operations on two pages of different
// capacities: writing text, graphemes, styles and hyperlinks, clearing runs,
// copying rows between and within the pages and moving cells; a cursor-like
// holder keeps references of its own. After every operation both pages must
// pass the full integrity check.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

#include "terminal/TestPage.h"

namespace nimbrel::terminal {
namespace {

// Once the input runs out, byte gives 0, below gives 0 and flip gives false, so an operation begun
// on the last bytes still completes with valid arguments.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool empty() const { return next_ >= bytes_.size(); }
  std::uint8_t byte() { return empty() ? 0 : bytes_[next_++]; }
  // A number below n (n > 0).
  std::size_t below(std::size_t n) { return byte() % n; }
  bool flip() { return (byte() & 1) != 0; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

// Columns (1 to 24) and rows (1 to 6) are never 0, because they become divisors in Input::below.
// The other capacities may be 0 and are small, so that the operations often run out of room.
PageCapacity capacityFrom(Input& in) {
  return {.cols = std::uint16_t(1 + in.below(24)),
          .rows = std::uint16_t(1 + in.below(6)),
          .styles = std::uint16_t(in.below(24)),
          .hyperlink_bytes = std::uint16_t(in.below(5) * 48),
          .grapheme_bytes = std::uint32_t(in.below(24) * 16),
          .string_bytes = std::uint32_t(in.below(12) * 32)};
}

// The same byte gives the same style, so equal styles come up again. 15 gives palette colour 15
// and bold; 100 gives a background whose green wraps to 700 - 512 = 188, and bold; 2 gives the
// default style.
Style styleFrom(std::uint8_t byte) {
  Style style;
  if (byte % 3 == 0) style.fg_color = Style::Color::fromPalette(byte);
  if (byte % 3 == 1) style.bg_color = Style::Color::fromRgb({byte, std::uint8_t(byte * 7), 3});
  style.flags.set(Style::Flag::bold, byte % 5 == 0);
  return style;
}

// Bits 0 and 1 pick the URI, bit 2 an explicit id, bit 3 whether that id is "id" or empty, and the
// high four bits the number. 0x2D gives "a", "id" and 2. An empty explicit id and none at all are
// different cases.
TestLink linkFrom(std::uint8_t byte) {
  static const char* const uris[] = {"", "a", "https://example.com/", "https://example.org/some/longer/path/x"};
  TestLink link{uris[byte % 4], std::nullopt, std::uint32_t(byte >> 4)};
  if (byte & 4) link.explicit_id = (byte & 8) ? "id" : "";
  return link;
}

// Multiples of 3 leave the blank as it is; 4 gives palette colour 4 and 5 the colour {5, 1, 2}.
Cell blankFrom(std::uint8_t byte) {
  Cell blank;
  if (byte % 3 == 1) {
    blank.setContentTag(Cell::ContentTag::bg_color_palette);
    blank.setColorPalette(byte);
  } else if (byte % 3 == 2) {
    blank.setContentTag(Cell::ContentTag::bg_color_rgb);
    blank.setColorRgb({byte, 1, 2});
  }
  return blank;
}

// A fuzzed page with the references a cursor on it would hold.
struct Subject {
  explicit Subject(const PageCapacity& capacity) : test(capacity) {}

  // The page's check counts references, and those held here belong to no cell, so they must be
  // reported to it or its counts would not match.
  std::optional<std::string> check() const {
    // The spans are made before the arrays are filled, but they point at them, so the check sees
    // the ids written below. With nothing held a span has length 0.
    HeldReference styles[1];
    HeldReference hyperlinks[1];
    const HeldReferences held = {
        .styles = std::span(styles, held_style ? 1 : 0),
        .hyperlinks = std::span(hyperlinks, held_link ? 1 : 0),
    };
    if (held_style) styles[0] = {*held_style, 1};
    if (held_link) hyperlinks[0] = {*held_link, 1};
    return test.check(held);
  }

  std::size_t row(Input& in) { return in.below(test.page.size.rows); }
  std::size_t col(Input& in) { return in.below(test.page.size.cols); }

  TestPage test;
  // Each id stands for one reference in the page's set, which must be released before the id is
  // replaced.
  std::optional<StyleSet::Id> held_style;
  std::optional<HyperlinkSet::Id> held_link;
};

// Runs of cells may cut a wide character from its tail; callers of the page
// mend that, as here, by narrowing what is left of the pair.
void mendCutWideCharacters(Page& page) {
  for (std::size_t y = 0; y < page.size.rows; ++y) {
    const std::span<Cell> cells = page.getCells(page.getRow(y));
    for (std::size_t x = 0; x < cells.size(); ++x) {
      // A pair counts only within one row. One pass from left to right is enough: in wide, wide,
      // tail the first cell is narrowed, and the other two remain a whole pair.
      const bool tail_follows = x + 1 < cells.size() && cells[x + 1].wide() == Cell::Wide::spacer_tail;
      const bool wide_before = x > 0 && cells[x - 1].wide() == Cell::Wide::wide;
      if ((cells[x].wide() == Cell::Wide::wide && !tail_follows) ||
          (cells[x].wide() == Cell::Wide::spacer_tail && !wide_before)) {
        cells[x].setWide(Cell::Wide::narrow);
      }
    }
  }
}

// Kinds that do not fit the column fall through to a plain letter: a wide character in the last
// column, or a spacer head anywhere else. Results are ignored because a full page may refuse a
// write; if only half of a wide pair gets written, mendCutWideCharacters narrows it.
void print(Subject& s, Input& in) {
  TestPage& p = s.test;
  const std::size_t y = s.row(in);
  const std::size_t x = s.col(in);
  const std::uint8_t kind = in.byte();
  const std::size_t cols = p.page.size.cols;
  if (kind % 4 == 0 && x + 1 < cols) {
    (void)p.write(y, x, U"\u4E2D", Cell::Wide::wide);
    (void)p.write(y, x + 1, U"", Cell::Wide::spacer_tail);
  } else if (kind % 4 == 1 && x + 1 == cols) {
    (void)p.write(y, x, U"", Cell::Wide::spacer_head);
  } else if (kind % 4 == 2) {
    (void)p.write(y, x, std::u32string(1, Page::kitty_placeholder));
  } else {
    (void)p.write(y, x, std::u32string(1, char32_t(U'a' + kind % 26)));
  }
}

void appendGrapheme(Subject& s, Input& in) {
  TestPage& p = s.test;
  const std::size_t y = s.row(in);
  Cell& cell = p.cell(y, s.col(in));
  // Only a cell with text can take a further code point; these lie in U+0300 to U+033F, the
  // combining marks.
  if (cell.hasText()) (void)p.page.appendGrapheme(p.row(y), cell, char32_t(0x300 + in.below(64)));
}

// Gives up the old reference before taking a new one, so the subject never holds more than one. A
// default style is not added, and a failed add leaves nothing held.
void holdStyle(Subject& s, Input& in) {
  Page& page = s.test.page;
  if (s.held_style) page.styles.release(page.memory.data(), *s.held_style);
  s.held_style.reset();
  const Style style = styleFrom(in.byte());
  if (style.isDefault()) return;
  if (const auto id = page.styles.add(page.memory.data(), StyleSetContext{}, style)) s.held_style = *id;
}

// Works as holdStyle does, but on the hyperlink set; the reference addLink returns becomes the
// subject's own.
void holdLink(Subject& s, Input& in) {
  Page& page = s.test.page;
  if (s.held_link) page.hyperlink_set.release(page.memory.data(), *s.held_link);
  s.held_link.reset();
  if (const auto id = s.test.addLink(linkFrom(in.byte()))) s.held_link = *id;
}

void clearCells(Subject& s, Input& in) {
  TestPage& p = s.test;
  const std::size_t y = s.row(in);
  const std::size_t first = s.col(in);
  // The run stays within the row: with 10 columns and first at 7, count is 1 to 3.
  const std::size_t count = 1 + in.below(p.page.size.cols - first);
  p.page.clearCells(p.row(y), first, count, blankFrom(in.byte()));
}

void clearOne(Subject& s, Input& in) {
  TestPage& p = s.test;
  Cell& cell = p.cell(s.row(in), s.col(in));
  // clearHyperlink is called whether or not the cell has a link, clearGrapheme only on a cell
  // tagged as holding one.
  if (in.flip()) {
    p.page.clearHyperlink(cell);
  } else if (cell.contentTag() == Cell::ContentTag::codepoint_grapheme) {
    p.page.clearGrapheme(cell);
  }
}

void cloneRow(Subject& from, Subject& to, Input& in) {
  const std::size_t src_y = from.row(in);
  const std::size_t dst_y = to.row(in);
  // The bounds run to 31 while a page has at most 24 columns, and they are drawn apart, so the
  // range may pass the row's end or be reversed, as in 20 to 5. cloneRowFrom has to cope with
  // both.
  const std::size_t first = in.below(32);
  const std::size_t end = in.below(32);
  // A row is never copied onto itself.
  if (&from == &to && src_y == dst_y) return;
  (void)to.test.page.cloneRowFrom(from.test.page, to.test.row(dst_y), from.test.row(src_y), first, end);
}

void moveCells(Subject& s, Input& in) {
  TestPage& p = s.test;
  const std::size_t src_y = s.row(in);
  const std::size_t dst_y = s.row(in);
  const std::size_t src_x = s.col(in);
  const std::size_t dst_x = s.col(in);
  const std::size_t cols = p.page.size.cols;
  // Measured from the column further right, so that both runs end within the row.
  const std::size_t count = 1 + in.below(cols - std::max(src_x, dst_x));
  // Skips overlapping runs in one row. From 2 to 4 with count 3, 5 > 4 and 7 > 2, so it returns;
  // with count 2 the runs only touch and the move goes ahead.
  if (src_y == dst_y && src_x + count > dst_x && dst_x + count > src_x) return;
  p.page.moveCells(p.row(src_y), src_x, p.row(dst_y), dst_x, count);
}

void estimate(Subject& s, Input& in) {
  const std::size_t first = s.row(in);
  // A half-open range of at least one row: with 6 rows and first at 4, end is 5 or 6.
  const std::size_t end = first + 1 + in.below(s.test.page.size.rows - first);
  const PageCapacity capacity = s.test.page.exactRowCapacity(first, end);
  if (capacity.rows != end - first || capacity.cols != s.test.page.size.cols) std::abort();
}

// An operation on page `s`; `other` is the other page, a source to copy from.
using Operation = void (*)(Subject& s, Subject& other, Input& in);

// The index comes from an input byte modulo the table's length, so adding or reordering entries
// changes what saved inputs do. With these 11, byte 17 picks entry 6, the row copy, which takes
// its source from either page.
constexpr Operation operations[] = {
    [](Subject& s, Subject&, Input& in) { print(s, in); },
    [](Subject& s, Subject&, Input& in) { appendGrapheme(s, in); },
    [](Subject& s, Subject&, Input& in) { (void)s.test.setStyle(s.row(in), s.col(in), styleFrom(in.byte())); },
    [](Subject& s, Subject&, Input& in) { (void)s.test.setLink(s.row(in), s.col(in), linkFrom(in.byte())); },
    [](Subject& s, Subject&, Input& in) { clearCells(s, in); },
    [](Subject& s, Subject&, Input& in) { clearOne(s, in); },
    [](Subject& s, Subject& other, Input& in) { cloneRow(in.flip() ? s : other, s, in); },
    [](Subject& s, Subject&, Input& in) { moveCells(s, in); },
    [](Subject& s, Subject&, Input& in) { holdStyle(s, in); },
    [](Subject& s, Subject&, Input& in) { holdLink(s, in); },
    [](Subject& s, Subject&, Input& in) { estimate(s, in); },
};

void run(std::span<const std::uint8_t> bytes) {
  Input in(bytes);
  Subject a(capacityFrom(in));
  Subject b(capacityFrom(in));
  // Each round reads at least the page and operation bytes, so the loop ends.
  while (!in.empty()) {
    const bool on_b = in.flip();
    operations[in.below(std::size(operations))](on_b ? b : a, on_b ? a : b, in);
    // Both pages are checked although one was the target, so damage to a copy's source shows too.
    // Mending comes first because clears, copies and moves may split a wide pair.
    for (Subject* subject : {&a, &b}) {
      mendCutWideCharacters(subject->test.page);
      if (const auto broken = subject->check()) {
        std::fprintf(stderr, "page %c: %s\n", subject == &a ? 'a' : 'b', broken->c_str());
        std::abort();
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nimbrel::terminal::run({data, size});
  return 0;
}
