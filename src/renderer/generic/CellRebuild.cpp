// The cell rebuild: the snapshot's rows into backgrounds and glyph records.

#include <algorithm>

#include "font/RunIterator.h"
#include "platform/log/Log.h"
#include "renderer/CellStyle.h"
#include "renderer/PaddingExtend.h"
#include "renderer/generic/Renderer.h"

namespace nimbrel::renderer::generic {
namespace {

using terminal::Cell;
using Dirty = terminal::RenderSnapshot::Dirty;
using Flag = terminal::Style::Flag;
using Underline = terminal::Style::Underline;

constexpr Scope scope = "generic_renderer";

// A cell without text gets codepoint zero, so glyph placement can tell it from one that holds a
// character.
GlyphCell glyphCell(const Cell& cell) {
  return {.codepoint = cell.hasText() ? cell.codepoint() : U'\0', .wide = cell.wide() == Cell::Wide::wide};
}

std::array<std::uint8_t, 3> bytesOf(terminal::Rgb color) { return {color.r, color.g, color.b}; }

// A cell in a highlighted link is underlined, twice when its text already is.
Underline underlineOf(const terminal::Style& style, bool in_link) {
  // Inside a link every style but single, none included, turns into a single line; a single one
  // turns double and so still stands out.
  const Underline own = style.flags.underline();
  if (!in_link) return own;
  return own == Underline::single ? Underline::double_ : Underline::single;
}

}  // namespace

// Redraws the rows marked dirty, or all of them after a full change or a resize, then places the
// cursor or the pre-edit on top. A failing row is logged and left empty while the others go on;
// only a failed resize returns an error, and it does so before any dirty mark is cleared.
Result<void> Renderer::rebuildCells(const std::optional<Preedit>& preedit, CursorStyle cursor_style,
                                    bool cursor_shown, const LinkCellSet& links) noexcept {
  bool full = snapshot_.dirty == Dirty::full;
  // Contents not yet made have no lists, whatever size the snapshot has.
  const bool made = !contents_.lists().empty();
  // A new size drops what the lists held, so every row has to be built again whatever its own mark
  // says.
  if (!made || snapshot_.cols != contents_.cols() || snapshot_.rows != contents_.rows()) {
    TRY(contents_.resize(snapshot_.cols, snapshot_.rows));
    uniforms_.grid_size = {snapshot_.cols, snapshot_.rows};
    full = true;
  }
  if (full) {
    contents_.reset();
    // Starts with all four bits set. In extend mode the first and last rows then set or clear
    // their own bits in rebuildRow.
    if (config_.window_padding_color != config::WindowPaddingColor::background) uniforms_.padding_extend = 0xF;
  }
  const std::span<SnapshotRow> rows = snapshot_.rowList();
  // The smaller of the two counts, so neither the contents nor the snapshot is indexed past its
  // end.
  const std::size_t count = std::min<std::size_t>(contents_.rows(), rows.size());
  const std::optional<terminal::RenderSnapshot::Cursor::Place> cursor = snapshot_.cursor.viewport;
  std::optional<PreeditLayout> preedit_layout;
  // The pre-edit is laid out from the cursor's cell, so with the cursor outside the viewport there
  // is none to draw.
  if (preedit && cursor) preedit_layout = layoutPreedit(*preedit, cursor->x, cursor->y, contents_.cols());
  // A pre-edit on a row left alone is still in that row's list.
  const bool draw_preedit =
      preedit_layout && (full || (preedit_layout->row < count && rows[preedit_layout->row].dirty));
  for (std::uint16_t y = 0; y < count; ++y) {
    SnapshotRow& row = rows[y];
    if (!full && !row.dirty) continue;
    // After a full reset the lists are already empty; otherwise the row's old records would stay
    // beside the new ones.
    if (!full) contents_.clearRow(y);
    // Whether to draw the pre-edit was worked out from these marks above, so they may be cleared
    // only now.
    row.dirty = false;
    std::optional<ColumnRange> preedit_columns;
    if (preedit_layout && preedit_layout->row == y) {
      // Both ends are inclusive: rebuildRow skips columns from first to last.
      preedit_columns = ColumnRange{preedit_layout->first_column, preedit_layout->last_column};
    }
    if (auto built = rebuildRow(y, row, preedit_columns, links); !built) {
      log(Level::warning, scope, "error building row y={} err={}", y, built.error());
      // Removes the records added before the failure, so no half-built row is shown.
      contents_.clearRow(y);
    }
  }
  contents_.clearCursors();
  // Reset on every rebuild, so an old position does not outlive a cursor that is now hidden, off
  // screen or replaced by a pre-edit.
  uniforms_.cursor_pos = {0xFFFF, 0xFFFF};
  if (cursor && cursor_shown && !preedit) {
    CursorSettings settings = config_.cursor;
    settings.focused = focused_;
    addCursor(*grid_, allocator_, contents_, uniforms_, snapshot_, cursor_style, settings);
  }
  // Added after the loop, because clearRow on the same row would take it away again.
  if (draw_preedit) {
    addPreedit(*grid_, allocator_, contents_, *preedit, *preedit_layout, snapshot_.colors.foreground);
  }
  snapshot_.dirty = Dirty::clean;
  cells_rebuilt_ = true;
  return {};
}

// Walks the columns once from left to right, with the shaped glyphs following in step. Each cell
// gets its background, then its underline, overline, glyphs and strikethrough. A decoration or
// glyph that cannot be added is logged and skipped, but a failure in shaping or allocation ends
// the row, and rebuildCells clears it.
Result<void> Renderer::rebuildRow(std::uint16_t y, const SnapshotRow& row, std::optional<ColumnRange> preedit,
                                  const LinkCellSet& links) noexcept {
  const terminal::RenderSnapshot::Colors& colors = snapshot_.colors;
  const std::span<const Cell> cells = row.cells.items();
  if (config_.window_padding_color == config::WindowPaddingColor::extend) {
    // A grid of one row is both first and last and gets both bits.
    const std::uint8_t edges = std::uint8_t((y == 0 ? Uniforms::extend_up : 0) |
                                            (y + 1 == contents_.rows() ? Uniforms::extend_down : 0));
    if (edges != 0) {
      const bool never = rowNeverExtendBg(row.raw, cells, row.styles.items(), colors.palette, colors.background);
      // Changes only the bits of this row's edges, so the other edges keep what they had.
      uniforms_.padding_extend =
          std::uint8_t(never ? uniforms_.padding_extend & ~edges : uniforms_.padding_extend | edges);
    }
  }

  const auto& cursor = snapshot_.cursor;
  std::optional<std::uint16_t> cursor_x;
  // Gives the run iterator a column to break at, and only on the cursor's own row.
  if (config_.shaping_break_cursor && cursor.visible && cursor.viewport && cursor.viewport->y == y) {
    cursor_x = cursor.viewport->x;
  }

  const std::uint16_t width = std::uint16_t(std::min<std::size_t>(contents_.cols(), cells.size()));
  // Filled for the whole row before any drawing, because addGlyph is handed all of the row's cells
  // and not just the current one.
  glyph_cells_.clear();
  TRY(glyph_cells_.reserve(allocator_, width));
  for (const Cell& cell : cells.first(width)) TRY(glyph_cells_.append(allocator_, glyphCell(cell)));
  const GlyphSettings settings = glyphSettings();

  // The run being drawn, its glyphs and how many of them are drawn.
  font::RunIterator runs(allocator_, *grid_, shaper_, row, cursor_x);
  std::optional<font::shape::TextRun> run;
  std::span<const font::shape::Cell> glyphs;
  std::size_t drawn = 0;
  // Moves run, glyphs and drawn together; a stale count would skip or repeat glyphs of the new
  // run. After the last run, run is empty and the glyph loop stops.
  const auto nextRun = [&]() -> Result<void> {
    run = TRY(runs.next());
    glyphs = run ? TRY(shapedCells(*run)) : std::span<const font::shape::Cell>{};
    drawn = 0;
    return {};
  };
  TRY(nextRun());

  for (std::uint16_t x = 0; x < width; ++x) {
    // Leaves these columns to the pre-edit. Their glyphs stay queued and are dropped at the next
    // column drawn.
    if (preedit && preedit->start <= x && x <= preedit->end) continue;
    const Cell& cell = cells[x];
    const terminal::Style& style = row.styles[x];
    const CellDrawColors drawn_colors =
        cellDrawColors(cell, style, highlightKind(row, x), colors, config_.cell_colors);
    contents_.background(x, y) = drawn_colors.background;
    // Comes after the background, so an invisible cell still shows its colour but no text or
    // lines.
    if (style.flags.has(Flag::invisible)) continue;
    const std::array<std::uint8_t, 3> text = drawn_colors.text;
    const std::uint8_t alpha = drawn_colors.text_alpha;

    if (const Underline underline = underlineOf(style, links.contains(x, y)); underline != Underline::none) {
      const terminal::Style::Color& own = style.underline_color;
      // The text colour stands unless the style names its own, either by palette index or
      // directly.
      std::array<std::uint8_t, 3> color = text;
      if (own.tag == terminal::Style::Color::Tag::palette) color = bytesOf(colors.palette[own.palette]);
      if (own.tag == terminal::Style::Color::Tag::rgb) color = bytesOf(own.rgb);
      if (auto added = addUnderline(x, y, underline, color, alpha); !added) {
        log(Level::warning, scope, "error adding underline to cell, will be invalid x={} y={}, err={}", x, y,
            added.error());
      }
    }
    if (style.flags.has(Flag::overline)) {
      if (auto added = addSprite(x, y, font::sprite::Sprite::overline, text, alpha); !added) {
        log(Level::warning, scope, "error adding overline to cell, will be invalid x={} y={}, err={}", x, y,
            added.error());
      }
    }
    // Draws the glyphs that belong to this column, which may be none or several, moving on to
    // further runs as each is used up.
    while (run) {
      if (drawn == glyphs.size()) {
        TRY(nextRun());
        continue;
      }
      const font::shape::Cell& glyph = glyphs[drawn];
      // A glyph's column counts from the start of its run: offset 3 and x 2 give column 5. The
      // glyph waits while x is 4 and is drawn at 5; if 5 was skipped, it is dropped at 6.
      const std::size_t at = std::size_t(run->offset) + glyph.x;
      // Stopping here relies on glyphs coming in column order.
      if (at > x) break;
      // Counted before the check below, so a dropped glyph is passed over too and the loop moves
      // on.
      ++drawn;
      // A glyph of a column the pre-edit covers is not drawn.
      if (at < x) continue;
      if (auto added = addGlyph(*grid_, allocator_, settings, contents_, x, y, glyph_cells_.items(), glyph,
                                run->font_index, text, alpha);
          !added) {
        log(Level::warning, scope, "error adding glyph to cell, will be invalid x={} y={}, err={}", x, y,
            added.error());
      }
    }
    // Added after the glyphs, whereas the underline and overline go in before them.
    if (style.flags.has(Flag::strikethrough)) {
      if (auto added = addSprite(x, y, font::sprite::Sprite::strikethrough, text, alpha); !added) {
        log(Level::warning, scope, "error adding strikethrough to cell, will be invalid x={} y={}, err={}", x, y,
            added.error());
      }
    }
  }
  return {};
}

}  // namespace nimbrel::renderer::generic
