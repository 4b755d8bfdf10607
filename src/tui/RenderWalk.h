#pragma once

// The walk over the screen's cells that both the render and the printer to
// the primary screen make: where the cursor goes, the style and link changes
// written attribute by attribute, and the cells' texts. The render writes
// only the cells that changed since the last frame and remembers them; the
// printer writes every cell not left at its default and remembers nothing.

#include <algorithm>

#include "platform/log/Log.h"
#include "tui/GraphemeWidth.h"
#include "tui/Ui.h"

// The walk's own namespace keeps the sequences' short names to it, whatever
// files are compiled with it.
namespace nimbrel::tui::render_walk {

using namespace sequences;

enum class Purpose : bool { render, print };

inline bool sameBytes(const ArenaArray<char>& list, std::string_view bytes) noexcept { return view(list) == bytes; }

class Walk {
 public:
  // The printer writes graphemes as they are, with no scaled or
  // explicit-width forms.
  Walk(Ui& ui, FlushingWriter& out, Purpose purpose) noexcept
      : ui_(ui), out_(out), printing_(purpose == Purpose::print), width_method_(ui.input.caps.width_method.load()),
        scaled_text_(!printing_ && ui.input.caps.scaled_text.load()),
        explicit_width_(!printing_ && ui.input.caps.explicit_width.load()) {}

  Result<void> cells() noexcept {
    TRY(walkCells());
    // A link left on would take in whatever the next frame writes first.
    if (!link_.empty()) TRY(hyperlinkEnd(out_));
    // The printer's caller goes on to a new line.
    if (printing_) TRY(endBackground());
    return {};
  }

  CursorPosition cursor() const noexcept { return cursor_; }

 private:
  Result<void> walkCells() noexcept {
    const std::span<Cell> cells = ui_.screen.cells;
    while (i_ < cells.size()) {
      const Cell& cell = cells[i_];
      const unsigned w = widthOf(cell);
      bool new_row = false;
      if (col_ >= ui_.screen.width) {
        ++row_;
        col_ = 0;
        new_row = true;
      }
      if (printing_) {
        markCovered(w);
        if (!cell.default_) TRY(write(cell, w, new_row));
        advance(w);
        reposition_ = cell.default_;
        continue;
      }
      LastCell* last = i_ < ui_.last.cells.size() ? &ui_.last.cells[i_] : nullptr;
      if (last != nullptr && (last->skip || (unchanged(cell, *last) && !last->skipped && !cell.image))) {
        if (!link_.empty()) TRY(hyperlinkEnd(out_));
        markCovered(w);
        advance(w);
        reposition_ = true;
        continue;
      }
      if (last != nullptr) last->skipped = false;
      markCovered(w);
      TRY(write(cell, w, new_row));
      advance(w);
    }
    return {};
  }

  unsigned widthOf(const Cell& cell) const noexcept {
    if (cell.char_.width != 0) return cell.char_.width;
    return std::max<unsigned>(gwidth(cell.char_.grapheme, width_method_), 1);
  }

  bool unchanged(const Cell& cell, const LastCell& last) const noexcept {
    if (ui_.refresh) return false;
    if (last.default_ && cell.default_) return true;
    return sameBytes(last.char_, cell.char_.grapheme) && last.style == cell.style &&
           sameBytes(last.uri, cell.link.uri) && sameBytes(last.uri_id, cell.link.params);
  }

  // The cells a wide character covers are shown by it.
  void markCovered(unsigned w) noexcept {
    const std::size_t end = std::min(i_ + w, ui_.last.cells.size());
    for (std::size_t covered = i_ + 1; covered < end; ++covered) ui_.last.cells[covered].skipped = true;
  }

  void advance(unsigned w) noexcept {
    col_ = std::uint16_t(col_ + w);
    i_ += w;
  }

  Result<void> write(const Cell& cell, unsigned w, bool new_row) noexcept {
    if (!printing_) remember(cell);
    const unsigned scale = scaled_text_ && !cell.scale.isDefault() ? cell.scale.scale : 1;
    if (scaled_text_ && scale >= 2) markScaledGlyph(cell, scale);
    if (reposition_ || (new_row && !cell.wrapped)) TRY(place());
    if (cell.image) TRY(placeImage(*cell.image));
    TRY(changeStyle(cell.style));
    if (link_ != cell.link.uri) {
      TRY(hyperlinkStart(out_, cell.link.uri.empty() ? std::string_view() : cell.link.params, cell.link.uri));
    }
    TRY(text(cell, w));
    cursor_ = {row_, std::uint16_t(col_ + w * scale)};
    style_ = cell.style;
    link_ = cell.link.uri;
    reposition_ = false;
    return {};
  }

  void remember(const Cell& cell) noexcept {
    LastFrame& last = ui_.last;
    if (col_ >= last.width || row_ >= last.height) return;
    LastCell& kept = last.cells[std::size_t(row_) * last.width + col_];
    if (!assign(*last.arena, kept.char_, cell.char_.grapheme)) log(Level::warning, "vaxis", "couldn't write grapheme");
    if (!assign(*last.arena, kept.uri, cell.link.uri)) log(Level::warning, "vaxis", "couldn't write uri");
    if (!assign(*last.arena, kept.uri_id, cell.link.params)) log(Level::warning, "vaxis", "couldn't write uri_id");
    kept.style = cell.style;
    kept.default_ = cell.default_;
  }

  // The terminal draws the rest of a scaled glyph's block itself.
  void markScaledGlyph(const Cell& cell, unsigned scale) noexcept {
    LastFrame& last = ui_.last;
    const unsigned product = scale * cell.char_.width;
    const unsigned columns = product <= 1 ? 1 : product;
    const unsigned row_end = std::min<unsigned>(row_ + scale, last.height);
    const unsigned col_end = std::min<unsigned>(col_ + columns, last.width);
    for (unsigned r = row_; r < row_end; ++r) {
      for (unsigned c = col_; c < col_end; ++c) {
        if (r != row_ || c != col_) last.cells[std::size_t(r) * last.width + c].skip = true;
      }
    }
  }

  Result<void> place() noexcept {
    // A link stays on in the terminal whatever the cursor does; it is ended
    // so that the cells drawn next are not taken into it.
    if (!link_.empty()) TRY(hyperlinkEnd(out_));
    link_ = {};
    if (ui_.state.alt_screen) return cursorPosition(out_, row_ + 1u, col_ + 1u);
    if (row_ == cursor_.row) {
      if (col_ > cursor_.col) return cursorForward(out_, unsigned(col_ - cursor_.col));
      if (col_ == cursor_.col) return {};
    } else {
      if (printing_) TRY(endBackground());
      for (unsigned r = cursor_.row; r < row_; ++r) TRY(lineFeed(out_));
    }
    TRY(carriageReturn(out_));
    if (col_ != 0) TRY(cursorForward(out_, col_));
    return {};
  }

  // A line feed that scrolls the terminal clears the new line in the
  // background colour in effect: the printer's blank cells would take it.
  Result<void> endBackground() noexcept {
    if (style_.bg == Color{}) return {};
    style_ = {};
    return resetSgr(out_);
  }

  Result<void> placeImage(const ImagePlacement& image) noexcept {
    TRY(placementStart(out_, image.img_id));
    if (image.offset) TRY(placementOffset(out_, image.offset->x, image.offset->y));
    if (const auto& clip = image.clip) {
      if (clip->x) TRY(placementClipX(out_, *clip->x));
      if (clip->y) TRY(placementClipY(out_, *clip->y));
      if (clip->width) TRY(placementClipWidth(out_, *clip->width));
      if (clip->height) TRY(placementClipHeight(out_, *clip->height));
    }
    if (const auto& size = image.size) {
      if (size->rows) TRY(placementRows(out_, *size->rows));
      if (size->cols) TRY(placementCols(out_, *size->cols));
    }
    if (image.z_index) TRY(placementZIndex(out_, *image.z_index));
    return placementEnd(out_);
  }

  Result<void> changeStyle(const Style& wanted) noexcept {
    const auto colorChange = [&](ColorTarget target, const Color& now, const Color& next) -> Result<void> {
      if (now == next) return {};
      return color(out_, target, next, ui_.sgr, ui_.underline_color_workaround);
    };
    TRY(colorChange(ColorTarget::foreground, style_.fg, wanted.fg));
    TRY(colorChange(ColorTarget::background, style_.bg, wanted.bg));
    TRY(colorChange(ColorTarget::underline, style_.ul, wanted.ul));
    if (style_.ul_style != wanted.ul_style) TRY(underlineStyle(out_, wanted.ul_style));
    // One sequence ends both bold and dim: whichever stays is set again.
    if (style_.bold != wanted.bold) {
      TRY(wanted.bold ? boldOn(out_) : boldOff(out_));
      if (wanted.dim) TRY(dimOn(out_));
    }
    if (style_.dim != wanted.dim) {
      TRY(wanted.dim ? dimOn(out_) : dimOff(out_));
      if (wanted.bold) TRY(boldOn(out_));
    }
    if (style_.italic != wanted.italic) TRY(italic(out_, wanted.italic));
    if (style_.blink != wanted.blink) TRY(blink(out_, wanted.blink));
    if (style_.reverse != wanted.reverse) TRY(reverse(out_, wanted.reverse));
    if (style_.invisible != wanted.invisible) TRY(invisible(out_, wanted.invisible));
    if (style_.strikethrough != wanted.strikethrough) TRY(strikethrough(out_, wanted.strikethrough));
    return {};
  }

  Result<void> text(const Cell& cell, unsigned w) noexcept {
    const std::string_view grapheme = cell.char_.grapheme;
    if (scaled_text_ && !cell.scale.isDefault()) {
      const TextScale& s = cell.scale;
      if (s.denominator == 1) return scaledText(out_, s.scale, w, grapheme);
      return scaledTextFraction(out_, s.scale, w, s.numerator, s.denominator, s.vertical_alignment, grapheme);
    }
    if (explicit_width_ && w >= 2) return explicitWidth(out_, w, grapheme);
    return out_.write(grapheme);
  }

  Ui& ui_;
  FlushingWriter& out_;
  const bool printing_;
  const WidthMethod width_method_;
  const bool scaled_text_;
  const bool explicit_width_;
  std::size_t i_ = 0;
  std::uint16_t row_ = 0;
  std::uint16_t col_ = 0;
  bool reposition_ = false;
  Style style_;
  std::string_view link_;
  CursorPosition cursor_;
};

}  // namespace nimbrel::tui::render_walk
