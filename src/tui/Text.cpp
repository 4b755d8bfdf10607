/*
 * Lays a text out in two passes over the same lines: the first finds the widest line and counts
 * them, the second writes their clusters into cells allocated in between, once the size is known.
 * Both passes read from Lines, so what is measured and what is drawn are split alike. The cells
 * refer to the text's bytes and the surface's widget to the Text itself, so both must outlive the
 * surface.
 */
#include "tui/Text.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "tui/GraphemeWidth.h"
#include "tui/SoftwrapIterator.h"
#include "tui/unicode/GraphemeIterator.h"

namespace nimbrel::tui {
namespace {

using Line = SoftwrapIterator::Line;

// Cells refer to this string after the drawing is over, so it has to have static storage.
constexpr std::string_view ellipsis = "…";

// The lines a text draws: soft-wrapped, or its source lines as they are.
class Lines {
 public:
  Lines(const Text& text, const DrawContext& context) noexcept
      : text_(text.text),
        method_(context.width_method),
        wrapped_(text.softwrap ? std::optional<SoftwrapIterator>(std::in_place, text.text, context.max_width,
                                                                 context.width_method)
                               : std::nullopt) {}

  // An empty text has no line at all without soft wrap, not one empty line.
  std::optional<Line> next() noexcept {
    if (wrapped_) return wrapped_->next();
    if (next_source_ >= text_.size()) return std::nullopt;
    const SourceLine line = sourceLineAt(text_, next_source_);
    next_source_ = line.next;
    return Line{line.bytes, textColumns(line.bytes, method_)};
  }

 private:
  std::string_view text_;
  WidthMethod method_;
  std::optional<SoftwrapIterator> wrapped_;
  std::size_t next_source_ = 0;
};

struct Measured {
  std::uint16_t width = 0;
  std::uint32_t lines = 0;
};

Measured measure(const Text& text, const DrawContext& context) noexcept {
  // Starting from the minimum width keeps a short text from giving a narrower result.
  Measured measured{.width = context.min_width};
  Lines lines(text, context);
  // Lines beyond the maximum height are not read, so a long one among them does not widen the
  // surface.
  while (!context.max_height || measured.lines < *context.max_height) {
    const std::optional<Line> line = lines.next();
    if (!line) break;
    std::uint16_t width = line->width;
    if (!text.softwrap && context.max_width) width = std::min(width, *context.max_width);
    measured.width = std::max(measured.width, width);
    ++measured.lines;
  }
  return measured;
}

// Writes one line's clusters into a row of cells, which start out blank.
class RowWriter {
 public:
  RowWriter(const Text& text, WidthMethod method, std::span<Cell> row) noexcept
      : text_(text), method_(method), row_(row) {}

  void write(const Line& line) const noexcept {
    const auto surface_width = std::uint16_t(row_.size());
    // Capped at the surface, or the subtractions in offset() would go below zero for a line that
    // is cut.
    const std::uint16_t line_width = std::min(line.width, surface_width);
    std::uint32_t col = offset(surface_width, line_width);
    // Without soft wrap a line too wide is cut: clipped, or ended with an
    // ellipsis in the last column it reaches.
    const bool cut_with_ellipsis =
        !text_.softwrap && text_.overflow == Text::Overflow::ellipsis && line.width > surface_width;
    unicode::GraphemeIterator clusters(line.bytes);
    while (const std::optional<unicode::GraphemeIterator::Range> range = clusters.next()) {
      if (col >= surface_width) return;
      const std::string_view cluster = line.bytes.substr(range->start, range->length);
      // A tab leaves its cells blank.
      const std::uint16_t width = cluster == "\t" ? tab_columns : gwidth(cluster, method_);
      // The cluster that would reach the last column gives way to the ellipsis. For "abcdef" in 4
      // columns, c ends at 2 + 1 = 3 and is written; d would end at 3 + 1 = 4, so column 3 gets
      // the ellipsis.
      if (cut_with_ellipsis && col + width >= surface_width) {
        row_[col] = cell(ellipsis, 1);
        return;
      }
      // The cell's width is one byte: without the cap, 256 would turn into 0. Only the first cell
      // of a wide cluster is written, the others stay blank.
      if (cluster != "\t") row_[col] = cell(cluster, std::uint8_t(std::min<std::uint16_t>(width, 255)));
      col += width;
    }
  }

 private:
  std::uint16_t offset(std::uint16_t surface_width, std::uint16_t line_width) const noexcept {
    switch (text_.textAlign) {
      case Text::TextAlign::left:
        return 0;
      case Text::TextAlign::center:
        // An odd remainder goes to the right: 2 columns in 5 start at (5 - 2) / 2 = 1.
        return std::uint16_t((surface_width - line_width) / 2);
      case Text::TextAlign::right:
        return std::uint16_t(surface_width - line_width);
    }
    return 0;
  }

  Cell cell(std::string_view grapheme, std::uint8_t width) const noexcept {
    return {.char_ = {grapheme, width}, .style = text_.style};
  }

  const Text& text_;
  WidthMethod method_;
  std::span<Cell> row_;
};

Result<Surface> drawText(void* userdata, const DrawContext& context) noexcept {
  return static_cast<const Text*>(userdata)->draw(context);
}

}  // namespace

// The const_cast only fits the pointer into userdata; drawText turns it back into a const Text.
// The widget is valid as long as this object stays where it is.
Widget Text::widget() const noexcept { return {.userdata = const_cast<Text*>(this), .draw = &drawText}; }

Result<Surface> Text::draw(const DrawContext& context) const noexcept {
  // The size may be above zero here while there are no cells, so a reader must not derive the cell
  // count from the size.
  if (context.max_width == 0) return Surface{widget(), {context.min_width, context.min_height}, {}};

  const Measured measured = measure(*this, context);
  // The maximum wins over a larger minimum width, which measure() may have returned.
  const std::uint16_t width = widthBasis == WidthBasis::longestLine
                                  ? std::min(measured.width, context.max_width.value_or(measured.width))
                                  : context.max_width.value_or(measured.width);
  const auto height = std::uint16_t(std::max<std::uint32_t>(measured.lines, context.min_height));
  const std::size_t count = std::size_t(width) * height;
  // Nothing is allocated for an empty surface, so drawing one cannot run out of memory here.
  const std::span<Cell> cells = count == 0 ? std::span<Cell>() : TRY(context.allocator.allocArray<Cell>(count));
  // Constructs every cell before any is assigned, and gives the text's style to those that no
  // cluster reaches.
  std::ranges::uninitialized_fill(cells, Cell{.style = style});

  // Measuring used up its own Lines, so drawing starts again from the first line.
  Lines lines(*this, context);
  for (std::uint16_t row = 0; row < height && width != 0; ++row) {
    const std::optional<Line> line = lines.next();
    // A minimum height above the line count leaves the last rows blank.
    if (!line) break;
    RowWriter(*this, context.width_method, cells.subspan(std::size_t(row) * width, width)).write(*line);
  }
  return Surface{.widget = widget(), .size = {width, height}, .children = {}, .cells = cells};
}

}  // namespace nimbrel::tui
