#pragma once

// Writes a screen's content, a selection or every row of its page list, as
// plain text, VT or HTML, one page formatter call per page of the range, and
// optionally maps every output byte to a pin. VT output can end with extras
// that recreate the cursor's state for a terminal replaying it.

#include <cstdint>
#include <optional>

#include "base/Error.h"
#include "base/Writer.h"
#include "terminal/Pin.h"
#include "terminal/Screen.h"
#include "terminal/Selection.h"
#include "terminal/formatter/MapList.h"
#include "terminal/formatter/Options.h"
#include "terminal/formatter/PageFormatter.h"

namespace nimbrel::terminal::formatter {

using PinMap = MapList<Pin>;

struct ScreenFormatter {
  struct Content {
    enum class Tag : std::uint8_t { none = 0, selection = 1 };

    Tag tag = Tag::selection;
    std::optional<Selection> selection;  // none: the whole screen
  };

  // What VT output appends after the content.
  struct Extra {
    bool cursor = false;      // the cursor position, written last
    bool style = false;       // the cursor's style
    bool hyperlink = false;   // the cursor's open hyperlink
    bool protection = false;  // the cursor's protection
    bool kitty_keyboard = false;  // the current kitty keyboard flags
    bool charsets = false;    // designated and invoked character sets

    constexpr bool any() const { return cursor || style || hyperlink || protection || kitty_keyboard || charsets; }
  };

  // Writes the content, then the extras. WriteFailed when the writer fails or
  // a map cannot grow; what was written stays written.
  [[nodiscard]] Result<void> format(input::Writer& writer) const noexcept;

  const Screen* screen = nullptr;  // only read
  Options opts;
  Content content;
  PinMap* pin_map = nullptr;  // one pin appended per output byte
  Extra extra;
  // Plain and VT output: the blank rows that end the content are written as
  // line ends too, so that a terminal replaying the output of a whole screen
  // holds as many rows, each in its place.
  bool blank_rows_at_end = false;

 private:
  // What the last page call owed: line ends and spaces not written.
  [[nodiscard]] Result<PageFormatter::TrailingState> formatContent(input::Writer& writer) const noexcept;
  [[nodiscard]] Result<void> formatBlankRowsAtEnd(std::size_t rows, input::Writer& writer) const noexcept;
  [[nodiscard]] Result<void> formatExtras(input::Writer& writer) const noexcept;
  // Bytes written after the content map to the last pin of the content.
  [[nodiscard]] Result<void> mapAfterContent(std::size_t bytes) const noexcept;
};

}  // namespace nimbrel::terminal::formatter
