/*
 * Walks a range of one page's cells and writes them as plain text, VT or HTML. The range is
 * clamped first; then a header, the rows, and the closings of whatever is still open go out
 * through a writer that records a cell for each byte when a point map is given. Blank rows and
 * cells are only counted, and are written once text follows. What is still owed at the end is
 * returned, so a range can continue on the next page.
 */
#include "terminal/formatter/PageFormatter.h"

#include <algorithm>
#include <array>
#include <span>

#include "terminal/Style.h"
#include "terminal/formatter/Encoding.h"
#include "terminal/formatter/MappedWriter.h"

namespace nimbrel::terminal::formatter {
namespace {

using TrailingState = PageFormatter::TrailingState;
using Out = MappedWriter<PointMap, PagePoint>;

// Such a cell holds its colour in the place of a character, so it has no text but is still visible
// in styled output.
bool isBackgroundCell(const Cell& cell) {
  const Cell::ContentTag tag = cell.contentTag();
  return tag == Cell::ContentTag::bg_color_palette || tag == Cell::ContentTag::bg_color_rgb;
}

bool isSpacer(const Cell& cell) {
  return cell.wide() == Cell::Wide::spacer_tail || cell.wide() == Cell::Wide::spacer_head;
}

// The rows and columns a call covers, once clamped to the page.
struct Range {
  // All four bounds are inclusive. In a flowing range over several rows, start_x may be greater
  // than last_x.
  std::uint16_t start_x;
  std::uint16_t start_y;
  std::uint16_t last_x;
  std::uint16_t last_y;
};

// Ends past the page are clamped: with 80 columns an end_x of 200 becomes 79. A start outside the
// page, or an end before the start, gives no range.
std::optional<Range> rangeOf(const PageFormatter& f) {
  const Page& page = *f.page;
  const std::uint16_t cols = page.size.cols;
  const std::uint16_t rows = page.size.rows;
  if (f.start_x >= cols || f.start_y >= rows) return std::nullopt;
  if (f.end_y && f.start_y > *f.end_y) return std::nullopt;
  Range range{f.start_x, f.start_y, std::min<std::uint16_t>(f.end_x.value_or(cols - 1), cols - 1),
              std::min<std::uint16_t>(f.end_y.value_or(rows - 1), rows - 1)};
  // A wide character wrapped to the next row left a spacer head here: take it along.
  if (f.opts.unwrap && !f.rectangle && range.last_y < rows - 1) {
    const Cell& last = page.getCells(page.getRow(range.last_y))[range.last_x];
    if (last.wide() == Cell::Wide::spacer_head) {
      // The wide character sits in the first column of the next row, so a range ending at row 3,
      // column 79 now ends at row 4, column 0.
      ++range.last_y;
      range.last_x = 0;
    }
  }
  // Checked after the extension above, which may have turned a one-row range into two rows.
  if (range.start_y == range.last_y && range.start_x > range.last_x) return std::nullopt;
  return range;
}

// One call's walk over its rows, with what it keeps between cells.
class RangeWriter {
 public:
  RangeWriter(const PageFormatter& f, const Range& range, TrailingState state, Out& out)
      : f_(f), page_(*f.page), range_(range), state_(state), out_(out) {}

  Result<TrailingState> run() {
    TRY(writeHeader());
    // The counter is wider than the row type, so the loop also ends when last_y is the largest
    // 16-bit value.
    for (std::uint32_t y = range_.start_y; y <= range_.last_y; ++y) TRY(writeRow(std::uint16_t(y)));
    // closeStyle ends an anchor only when a style is open; the second call catches a link on
    // unstyled text.
    TRY(closeStyle());
    TRY(closeAnchor());
    if (f_.opts.emit == Format::html) {
      out_.atLast({});
      TRY(out_.write(html_closing));
    }
    return state_;
  }

 private:
  Format emit() const { return f_.opts.emit; }

  // Composes the header in a local buffer, so the output sees one write and running out of buffer
  // is reported as WriteFailed.
  Result<void> writeHeader() {
    std::array<char, 1024> buffer{};
    switch (emit()) {
      case Format::plain:
        return {};
      case Format::vt: {
        input::SpanWriter header(std::span<char>(buffer).first(512));
        TRY_MAP(writeVtColors(f_.opts, header), [](Error) { return Error::WriteFailed; });
        return flush(header);
      }
      case Format::html: {
        input::SpanWriter header(buffer);
        TRY_MAP(writeHtmlOpening(f_.opts, header), [](Error) { return Error::WriteFailed; });
        return flush(header);
      }
    }
    return {};
  }

  Result<void> flush(const input::SpanWriter& header) {
    // VT output without colours has an empty header and causes no write. Other header bytes map to
    // the page's first cell.
    if (header.written().empty()) return {};
    out_.at({});
    return out_.write(header.written());
  }

  Result<void> writeRow(std::uint16_t y) {
    const Row& row = page_.getRow(y);
    const std::span<const Cell> cells = page_.getCells(row);
    const bool bounded = f_.rectangle || y == range_.start_y;
    // One past the last column. A flowing range from column 5 of row 1 to column 3 of row 3 covers
    // 5 to 79, 0 to 79 and 0 to 3 on an 80-column page; a rectangle uses the same columns in every
    // row.
    const std::uint16_t end = f_.rectangle || y == range_.last_y ? range_.last_x + 1 : page_.size.cols;
    std::uint16_t start = 0;
    if (bounded) {
      start = range_.start_x;
      if (cells[start].wide() == Cell::Wide::spacer_head) return {};
      // Starting on the right half of a wide character takes in its left half, which holds the
      // text.
      if (cells[start].wide() == Cell::Wide::spacer_tail && start > 0) --start;
    }
    const auto run = cells.subspan(start, end > start ? end - start : 0);
    if (std::ranges::none_of(run, [](const Cell& cell) { return cell.hasText(); })) {
      // Only counted: the line end is written by writeLineEnds when a later row has text.
      // Background colour alone does not keep a row from counting as blank.
      ++state_.blank_rows;
      return {};
    }
    TRY(writeLineEnds(y));
    // Blanks left over from the row above are trailing and get dropped, unless this row continues
    // it. Unwrapped, "ab" with three blank cells and then "cd" gives "ab   cd".
    if (!(row.cont() && f_.opts.unwrap)) state_.blank_cells = 0;
    for (std::uint16_t x = start; x < end; ++x) TRY(writeCell(cells[x], {x, y}));
    // This row's own line end, owed until more text comes. A wrapped row being unwrapped owes
    // none.
    state_.blank_rows = row.wrap() && f_.opts.unwrap ? 0 : 1;
    return {};
  }

  // The line ends owed before content on row `y`. Those owed by earlier pages
  // have no rows of this page: they name no row past `y`.
  Result<void> writeLineEnds(std::uint16_t y) {
    if (state_.blank_rows == 0) return {};
    TRY(closeStyle());
    const std::string_view line_end = emit() == Format::vt ? "\r\n" : "\n";
    const PagePoint last = out_.last({});
    out_.at(last);
    for (std::size_t i = 0; i < state_.blank_rows; ++i) {
      // The first line end belongs to the last written cell, later ones to the rows they stand
      // for. After a byte from column 4 of row 2, three line ends before row 5 map to (4, 2), (0,
      // 3) and (0, 4).
      if (i > 0) out_.at({0, std::uint32_t(std::min<std::size_t>(last.y + i, y))});
      TRY(out_.write(line_end));
    }
    state_.blank_rows = 0;
    return {};
  }

  // Outside plain output, a cell with text is never blank, so trim has an effect only in plain
  // output. There styles and backgrounds are ignored, as they would not be written anyway.
  bool isBlank(const Cell& cell) const {
    const bool text = cell.hasText();
    const bool plain_looking = (!text && cell.styleId() == 0 && !isBackgroundCell(cell) &&
                                cell.wide() == Cell::Wide::narrow) ||
                               emit() == Format::plain;
    const bool empty = isBackgroundCell(cell) || !text || (f_.opts.trim && cell.codepoint() == U' ');
    return plain_looking && empty;
  }

  Result<void> writeCell(const Cell& cell, PagePoint at) {
    if (isSpacer(cell)) return {};
    if (isBlank(cell)) {
      ++state_.blank_cells;
      return {};
    }
    if (state_.blank_cells > 0) {
      // Blank cells have no style or link: what is open ends before their spaces.
      TRY(closeStyle());
      TRY(closeAnchor());
    }
    TRY(writeOwedBlanks(at));
    // The style goes before the anchor so that a newly opened anchor lies inside the style's
    // block. Both may move the current point, which is why it is set again before the text.
    if (emit() != Format::plain) TRY(switchStyle(styleOf(cell), at));
    if (emit() == Format::html) TRY(switchAnchor(cell, at));
    out_.at(at);
    return writeText(cell);
  }

  // The owed spaces map to the columns left of the cell, stepping back over
  // row starts, so that each space names the cell it stands for.
  Result<void> writeOwedBlanks(PagePoint at) {
    const std::size_t count = std::exchange(state_.blank_cells, 0);
    if (count == 0) return {};
    if (!out_.mapping()) {
      static constexpr std::string_view spaces = "                                                                ";
      for (std::size_t left = count; left > 0;) {
        // Without a map the spaces need no points of their own and can go out in larger pieces.
        const std::size_t n = std::min(left, spaces.size());
        TRY(out_.write(spaces.substr(0, n)));
        left -= n;
      }
      return {};
    }
    for (std::size_t i = count; i > 0; --i) {
      // Counts down so that the points rise: three blanks before column 5 map to columns 2, 3 and
      // 4.
      out_.at(stepBack(at, i));
      TRY(out_.write(" "));
    }
    return {};
  }

  PagePoint stepBack(PagePoint at, std::size_t steps) const {
    const std::size_t cols = page_.size.cols;
    // Treats the page as one long line of cells. With 80 columns, 3 steps back from (1, 3) is
    // index 241 - 3 = 238, or (78, 2). Blanks owed by an earlier page may reach past the start and
    // stop at the first cell.
    const std::size_t index = std::size_t(at.y) * cols + at.x;
    const std::size_t back = index >= steps ? index - steps : 0;
    return {std::uint16_t(back % cols), std::uint32_t(back / cols)};
  }

  Style styleOf(const Cell& cell) const {
    Style style;
    switch (cell.contentTag()) {
      case Cell::ContentTag::bg_color_palette:
        style.bg_color = Style::Color::fromPalette(cell.colorPalette());
        return style;
      case Cell::ContentTag::bg_color_rgb:
        style.bg_color = Style::Color::fromRgb(cell.colorRgb());
        return style;
      case Cell::ContentTag::codepoint:
      case Cell::ContentTag::codepoint_grapheme:
        break;
    }
    // Id 0 stands for the default style and needs no lookup.
    if (cell.styleId() == 0) return style;
    return page_.styles.get(page_.memory.data(), cell.styleId());
  }

  Result<void> switchStyle(const Style& style, PagePoint at) {
    if (style == style_) return {};
    // A VT opening starts with a reset, so only a return to the default needs one.
    if (!style_.isDefault() && (emit() == Format::html || style.isDefault())) TRY(closeStyle());
    // Set after closeStyle, which resets it to the default.
    style_ = style;
    if (style_.isDefault()) return {};
    out_.at(at);
    return writeStyleOpening(emit(), style_, f_.opts.palette, out_);
  }

  // An anchor opens inside its style block, so it closes before it.
  Result<void> closeStyle() {
    if (style_.isDefault()) return {};
    TRY(closeAnchor());
    style_ = {};
    out_.atLast({});
    return writeStyleClosing(emit(), out_);
  }

  Result<void> switchAnchor(const Cell& cell, PagePoint at) {
    const std::optional<HyperlinkSet::Id> id = cell.hyperlink() ? page_.lookupHyperlink(cell) : std::nullopt;
    if (!id) return closeAnchor();
    // Neighbouring cells with the same link id share one anchor.
    if (anchor_ == id) return {};
    TRY(closeAnchor());
    anchor_ = id;
    out_.at(at);
    const std::byte* base = page_.memory.data();
    return writeAnchorOpening(page_.hyperlink_set.get(base, *id).uri.bytesIn(base), out_);
  }

  Result<void> closeAnchor() {
    if (!anchor_) return {};
    anchor_.reset();
    out_.atLast({});
    return out_.write(anchor_closing);
  }

  Result<void> writeText(const Cell& cell) {
    // A cell without text that gets this far, such as one with only a background, needs a space to
    // carry its style.
    if (!cell.hasText()) return out_.write(" ");
    TRY(writeCodepoint(f_.opts, cell.codepoint(), out_));
    if (cell.contentTag() != Cell::ContentTag::codepoint_grapheme) return {};
    // The rest of the grapheme follows its first code point, and its bytes map to the same cell.
    for (const char32_t extra : page_.lookupGrapheme(cell).value_or(std::span<const char32_t>{})) {
      TRY(writeCodepoint(f_.opts, extra, out_));
    }
    return {};
  }

  const PageFormatter& f_;
  const Page& page_;
  Range range_;
  TrailingState state_;
  Out& out_;
  // The style now open in the output; the default means none is. It is closed before run returns,
  // so it never carries over to the next call.
  Style style_;
  std::optional<HyperlinkSet::Id> anchor_;
};

}  // namespace

Result<TrailingState> PageFormatter::format(input::Writer& writer) const noexcept {
  TrailingState incoming;
  // Only a range continuing the previous page's takes what it owes. Every row
  // of a rectangle starts at start_x, so there the column does not tell.
  if (trailing && start_y == 0 && (start_x == 0 || rectangle)) incoming = *trailing;
  const std::optional<Range> range = rangeOf(*this);
  // An empty range writes nothing, not even the header, and hands on what was owed.
  if (!range) return incoming;
  Out out(writer, point_map);
  return RangeWriter(*this, *range, incoming, out).run();
}

}  // namespace nimbrel::terminal::formatter
