#pragma once

// What assistive technologies read of a pane: its whole screen, scrollback
// included, as one text. Counts and offsets are UTF-16 code units, as Qt's
// text interface counts them (and its AT-SPI bridge hands them on); lines
// end at newline characters. Built for one burst of questions from the
// pane's cached contents, so that a burst reads the core at most once
// every half second.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Geometry.h"

namespace vorlix {

class SurfaceViewModel;

struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;

  std::size_t end() const { return location + length; }
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// A cell of the viewport, from its top left.
struct ViewportCell {
  std::uint32_t column = 0;
  std::uint32_t row = 0;

  friend bool operator==(const ViewportCell&, const ViewportCell&) = default;
};

class AccessibleText {
 public:
  // `screen` is the screen's text, rows of a wrapped line joined and empty
  // rows at its end left out; `viewportRows` the viewport's rows, which
  // place the text's end on the grid while the viewport shows it.
  explicit AccessibleText(std::string screen, std::vector<std::string> viewportRows = {},
                          std::optional<std::string> selection = std::nullopt);
  // The pane's, from its caches: empty without a surface. The selection,
  // which the core reads anew, only when asked for.
  enum class Selection : bool { without, with };
  static AccessibleText of(SurfaceViewModel& pane, Selection selection = Selection::without);

  const std::string& value() const { return screen_; }
  std::size_t characterCount() const { return utf16Length_; }
  // The whole text counts as visible.
  TextRange visibleCharacterRange() const { return {0, utf16Length_}; }
  // The newlines in the first `index` units.
  std::size_t lineForIndex(std::size_t index) const;
  // None unless the range lies within the text and between characters.
  std::optional<std::string> stringForRange(TextRange range) const;
  // The line holding `offset`, its newline included.
  TextRange lineRange(std::size_t offset) const;

  // None without a selection or when the text is empty.
  std::optional<std::string> selectedText() const;
  // The selection from `first` to `last` of the viewport (a selection
  // starting above it starts at its first cell), found at its first cell or
  // else ending at its last one; location 0 and length 0 when neither holds.
  TextRange selectedRange(ViewportCell first, ViewportCell last) const;

  // The offset of a cell, or of its row's end when the cell lies past the
  // row's text; none when the text does not hold its row.
  std::optional<std::size_t> offsetOfCell(ViewportCell cell) const;
  // The cell of the character at `offset`; none outside the viewport.
  std::optional<ViewportCell> cellOfOffset(std::size_t offset) const;

 private:
  // Byte offsets of the viewport rows' starts in the screen text, found
  // from its end; empty when the rows are not its end.
  void placeViewportRows();
  // The bytes of the character at `cell`; both its row's end past its text.
  std::optional<std::pair<std::size_t, std::size_t>> bytesOfCell(ViewportCell cell) const;
  std::optional<std::size_t> byteOffset(std::size_t utf16Offset) const;
  std::size_t utf16Offset(std::size_t byteOffset) const;

  std::string screen_;
  std::vector<std::string> rows_;
  std::optional<std::string> selection_;
  std::size_t utf16Length_ = 0;
  std::vector<std::size_t> rowStarts_;
};

// The pane's answers that need the core besides its text: the selection's
// range, the cursor's offset (0 when the text does not hold it) and the
// rectangle of a character in points from the pane's top left (none
// outside the viewport). Without a surface: nothing, 0 and none.
TextRange accessibleSelectedRange(SurfaceViewModel& pane, const AccessibleText& text);
std::size_t accessibleCursorOffset(SurfaceViewModel& pane, const AccessibleText& text);
std::optional<Rect> accessibleCharacterRect(SurfaceViewModel& pane, const AccessibleText& text, std::size_t offset);

}  // namespace vorlix
