#pragma once

// The lines a text takes when it is wrapped at a width: source lines end at
// LF, CR or CR LF, and break between words, or between grapheme clusters
// inside a word wider than the width. Blanks at the end of a source line
// and at a break take no room. A line break ends a line; the text's end
// after one starts no further line.
//
//   SoftwrapIterator lines(text, 40, WidthMethod::unicode);
//   while (std::optional<SoftwrapIterator::Line> line = lines.next()) ...

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tui/InputState.h"

namespace nimbrel::tui {

// A tab takes this many columns of a text widget.
inline constexpr std::uint16_t tab_columns = 8;

// The columns `text` takes in a text widget: its display width, with each
// tab taking `tab_columns`. Saturates at 65535.
[[nodiscard]] std::uint16_t textColumns(std::string_view text, WidthMethod method) noexcept;

// The source line that starts at `start`, without its line break, and
// where the next one starts.
struct SourceLine {
  std::string_view bytes;
  std::size_t next = 0;
};
[[nodiscard]] SourceLine sourceLineAt(std::string_view text, std::size_t start) noexcept;

class SoftwrapIterator {
 public:
  // Without a maximum width, every source line is one line.
  SoftwrapIterator(std::string_view text, std::optional<std::uint16_t> max_width, WidthMethod method) noexcept
      : text_(text), max_width_(max_width), method_(method) {}

  struct Line {
    std::string_view bytes;
    std::uint16_t width = 0;
    friend bool operator==(const Line&, const Line&) = default;
  };

  [[nodiscard]] std::optional<Line> next() noexcept;

 private:
  void startSourceLine() noexcept;
  Line wrapped() noexcept;
  // Takes the clusters of [cursor_, end) while they fit after `width`
  // columns, at least one when the line is still empty.
  void takeClusters(std::size_t line_start, std::size_t end, std::uint32_t& width) noexcept;

  std::string_view text_;
  std::optional<std::uint16_t> max_width_;
  WidthMethod method_;
  bool in_line_ = false;       // a source line has text left to wrap
  std::size_t cursor_ = 0;     // the next byte of the source line
  std::size_t content_end_ = 0;  // the source line's end without trailing blanks
  std::size_t next_source_ = 0;  // where the next source line starts
};

}  // namespace nimbrel::tui
