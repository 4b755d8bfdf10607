// Printing styled text into a window, cut into grapheme clusters and
// measured the way the screen measures text, in three ways of wrapping.

#include <algorithm>
#include <limits>

#include "tui/GraphemeWidth.h"
#include "tui/Window.h"
#include "tui/unicode/GraphemeIterator.h"

namespace nimbrel::tui {

namespace {

// Calls `each(grapheme)` for every cluster of `text`; stops, returning
// false, when it returns false.
template <class Each>
bool forEachGrapheme(std::string_view text, Each&& each) {
  unicode::GraphemeIterator graphemes(text);
  while (const auto range = graphemes.next()) {
    if (!each(text.substr(range->start, range->length))) return false;
  }
  return true;
}

// Stops at 65535 rather than starting again at 0, where a cursor past the edge would seem to be
// back inside the window.
std::uint16_t advanced(std::uint16_t col, unsigned by) noexcept {
  return std::uint16_t(std::min<unsigned>(col + by, std::numeric_limits<std::uint16_t>::max()));
}

// Holds the cursor, in window coordinates, for one print() call, in which one of the three wrap
// methods goes over the segments. With commit off the same path is taken and only write() does
// nothing, so measuring and printing end alike.
class Printer {
 public:
  Printer(const Window& window, const PrintOptions& options) noexcept
      : window_(window), commit_(options.commit), col_(options.col_offset), row_(options.row_offset) {}

  // Wraps late: a full row moves the cursor only when another cluster comes or the text ends. In a
  // 2 x 2 window "abcde" fills both rows, then e finds row 2 and the result is {0, 2, true}.
  PrintResult graphemeWrap(std::span<const Segment> segments) noexcept {
    for (const Segment& segment : segments) {
      const bool fitted = forEachGrapheme(segment.text, [&](std::string_view grapheme) {
        if (col_ >= window_.width) nextRow();
        if (row_ >= window_.height) return false;
        if (grapheme == "\n") {
          nextRow();
          return true;
        }
        const unsigned w = widthOf(grapheme);
        if (w == 0) return true;
        // Marked as wrapped when the cluster reaches the right edge: at width 4, column 3 plus 1.
        write(grapheme, w, segment, col_ + w >= window_.width);
        col_ = advanced(col_, w);
        return true;
      });
      if (!fitted) return result(true);
    }
    if (col_ >= window_.width) nextRow();
    return result(false);
  }

  // Stays on its starting row and leaves clipping by height to writeCell(). Text left at the edge,
  // or a line feed, counts as overflow: "abcd" at width 3 gives {3, 0, true}.
  PrintResult noWrap(std::span<const Segment> segments) noexcept {
    for (const Segment& segment : segments) {
      const bool fitted = forEachGrapheme(segment.text, [&](std::string_view grapheme) {
        if (col_ >= window_.width || grapheme == "\n") return false;
        const unsigned w = widthOf(grapheme);
        if (w == 0) return true;
        write(grapheme, w, segment, false);
        col_ = advanced(col_, w);
        return true;
      });
      if (!fitted) return result(true);
    }
    return result(false);
  }

  PrintResult wordWrap(std::span<const Segment> segments) noexcept {
    for (const Segment& segment : segments) {
      std::string_view rest = segment.text;
      bool had_break = false;
      while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        if (!wordWrapLine(rest.substr(0, end), segment)) return result(true);
        if (end == std::string_view::npos) {
          // Once a segment holds a break, its last line is ended too: "ab\ncd" ends at {0, 2}. A
          // segment without one leaves the cursor on its row for the next.
          if (had_break) nextLine();
          break;
        }
        // Takes a carriage return and line feed as one break; as two they would leave an empty row
        // between.
        const std::size_t break_length = rest.substr(end, 2) == "\r\n" ? 2 : 1;
        rest.remove_prefix(end + break_length);
        had_break = true;
        nextLine();
      }
    }
    return result(false);
  }

 private:
  static bool isBlank(char c) noexcept { return c == ' ' || c == '\t'; }

  // False when the window's height ran out.
  bool wordWrapLine(std::string_view line, const Segment& segment) noexcept {
    while (!line.empty()) {
      const bool blank = isBlank(line.front());
      std::size_t run = 0;
      while (run < line.size() && isBlank(line[run]) == blank) ++run;
      const std::string_view piece = line.substr(0, run);
      line.remove_prefix(run);
      if (blank) {
        blankRun(piece, segment);
      } else if (!word(piece, segment)) {
        return false;
      }
    }
    return true;
  }

  void blankRun(std::string_view blanks, const Segment& segment) noexcept {
    // A word that filled the row has already moved the cursor on, and the blanks after it would
    // indent the new row: "abc  d" at width 3 puts d in column 0.
    if (just_wrapped_) return;
    unsigned columns = 0;
    for (const char c : blanks) columns += c == '\t' ? 8 : 1;
    for (unsigned n = 0; n < columns; ++n) {
      write(" ", 1, segment, false);
      col_ = advanced(col_, 1);
      // The rest of the run is dropped at the edge: with five blanks after "ab" at width 4, two
      // are printed and the next word starts row 1.
      if (col_ >= window_.width) {
        nextRow();
        return;
      }
    }
  }

  bool word(std::string_view text, const Segment& segment) noexcept {
    unsigned width = 0;
    forEachGrapheme(text, [&](std::string_view grapheme) {
      width += widthOf(grapheme);
      return true;
    });
    // A word moves down whole only if it is narrower than the window and wider than what is left:
    // after "hello " at width 8, 2 columns are left and "world" needs 5. A word as wide as the
    // window or wider starts here and breaks at the edge. The min() keeps the subtraction from
    // going below 0 when the column offset lies beyond the window.
    if (width < window_.width && width > unsigned(window_.width - std::min(col_, window_.width))) nextRow();
    return forEachGrapheme(text, [&](std::string_view grapheme) {
      // Rows are checked only when a word is written, so trailing blanks on the last row are no
      // overflow.
      if (row_ >= window_.height) return false;
      const unsigned w = widthOf(grapheme);
      if (w == 0) return true;
      write(grapheme, w, segment, false);
      col_ = advanced(col_, w);
      just_wrapped_ = false;
      if (col_ >= window_.width) {
        nextRow();
        just_wrapped_ = true;
      }
      return true;
    });
  }

  unsigned widthOf(std::string_view grapheme) const noexcept {
    return gwidth(grapheme, window_.screen->width_method);
  }

  void write(std::string_view grapheme, unsigned w, const Segment& segment, bool wrapped) const noexcept {
    if (!commit_) return;
    // The cell keeps the width in 8 bits, hence the cap.
    const Cell cell{.char_ = {grapheme, std::uint8_t(std::min(w, 255u))},
                    .link = segment.link,
                    .style = segment.style,
                    .wrapped = wrapped};
    window_.writeCell(col_, row_, cell);
  }

  void nextRow() noexcept {
    col_ = 0;
    row_ = advanced(row_, 1);
  }
  // After a line break: no soft wrap any more.
  void nextLine() noexcept {
    nextRow();
    just_wrapped_ = false;
  }

  PrintResult result(bool overflow) const noexcept { return {col_, row_, overflow}; }

  const Window& window_;
  const bool commit_;
  std::uint16_t col_;
  std::uint16_t row_;
  // Set when a word's cluster has filled a row and the cursor moved to the next; it carries over
  // into the next segment.
  bool just_wrapped_ = false;
};

}  // namespace

PrintResult Window::print(std::span<const Segment> segments, const PrintOptions& options) const noexcept {
  Printer printer(*this, options);
  switch (options.wrap) {
    case PrintOptions::Wrap::grapheme:
      return printer.graphemeWrap(segments);
    case PrintOptions::Wrap::word:
      return printer.wordWrap(segments);
    case PrintOptions::Wrap::none:
      return printer.noWrap(segments);
  }
  // Reached only if wrap holds none of the three values.
  return {};
}

}  // namespace nimbrel::tui
