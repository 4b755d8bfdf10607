// Reading text out of a surface: its selection, a range between two points,
// the input typed at the prompt, and its screen as VT text. Each read holds
// the renderer-state lock throughout, so it sees one state of the terminal;
// on false the application's records are left as they were.

#include <nimbrel/nimbrel.h>

#include <mutex>

#include "base/TextBuffer.h"
#include "base/Utf8.h"
#include "embed/Guard.h"
#include "embed/SelectionText.h"
#include "embed/SurfaceHandle.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "startup/GlobalState.h"
#include "surface/PromptCursor.h"
#include "terminal/formatter/ScreenFormatter.h"

using namespace nimbrel;
using terminal::Pin;
using terminal::point::Tag;

namespace {

template <class Body>
bool guardedRead(const char* entry, Body&& body) noexcept {
  return embed::guarded(false, [entry](Error error) { error_log::entryPointFailed(entry, error); },
                        std::forward<Body>(body));
}

const terminal::Page::Row& rowAt(const Pin& pin) noexcept { return pin.node->page.getRow(pin.y); }

// The code point as UTF-8, unless it is none a terminal could have printed.
Result<void> appendCodepoint(TextBuffer& out, char32_t codepoint) noexcept {
  if (codepoint == 0 || unicode::isSurrogate(codepoint) || codepoint > 0x10FFFF) return {};
  return out.write(unicode::encodeUtf8(codepoint).view());
}

// The typed input of the cursor's line, soft-wrapped rows included, up to
// the cursor: the cells the prompt protocol marked as input, with their
// graphemes; wide characters' spacers, and rows joined with nothing between.
Result<void> appendTypedInput(const terminal::Screen& screen, TextBuffer& out) noexcept {
  const Pin cursor = *screen.cursor.pin;
  Pin row = cursor;
  while (rowAt(row).cont()) {
    const terminal::PinMove above = row.up(1);
    if (above.overflowed()) break;
    row = above.pin;
  }
  for (;; row = row.down(1).pin) {
    const bool cursor_row = row.node == cursor.node && row.y == cursor.y;
    const terminal::Page& page = row.node->page;
    const std::span<const terminal::Cell> cells = page.getCells(rowAt(row));
    for (const terminal::Cell& cell : cursor_row ? cells.first(cursor.x) : cells) {
      if (cell.semanticContent() != 1) continue;
      if (cell.wide() != terminal::Cell::Wide::narrow && cell.wide() != terminal::Cell::Wide::wide) continue;
      if (!cell.hasText()) continue;
      TRY(appendCodepoint(out, cell.codepoint()));
      if (cell.contentTag() != terminal::Cell::ContentTag::codepoint_grapheme) continue;
      if (const auto extra = page.lookupGrapheme(cell)) {
        for (const char32_t codepoint : *extra) TRY(appendCodepoint(out, codepoint));
      }
    }
    if (cursor_row) return {};
  }
}

std::optional<terminal::Rgb> currentColor(const terminal::DynamicColor& color) noexcept {
  return color.override_value ? color.override_value : color.default_value;
}

// Writes the range from `top_left` to `end` as VT text ending in an SGR
// reset, and fills `info` with the range's size and the cursor's place in
// it, counted in `tag`'s rows.
Result<void> formatScreenVt(const terminal::Terminal& terminal, Tag tag, const Pin& end, TextBuffer& out,
                            nimbrel_screen_info_s& info) noexcept {
  const terminal::Screen& screen = terminal.screen();
  const terminal::PageList& pages = screen.pages;
  terminal::formatter::ScreenFormatter formatter;
  formatter.screen = &screen;
  formatter.opts.emit = terminal::formatter::Format::vt;
  formatter.opts.unwrap = false;
  formatter.opts.trim = true;
  formatter.opts.palette = &terminal.colors.palette;
  formatter.opts.foreground = currentColor(terminal.colors.foreground);
  formatter.opts.background = currentColor(terminal.colors.background);
  formatter.content.selection = terminal::Selection::untracked(pages.topLeftPin(tag), end, false);
  TRY(formatter.format(out));
  TRY(out.write("\x1b[0m"));

  const std::optional<terminal::point::Point> last = pages.pointFromPin(tag, end);
  // Counted on past the range's end, where the cursor of a scrolled-back
  // viewport lies.
  const std::optional<terminal::point::Point> cursor = pages.pointFromPin(tag, *screen.cursor.pin);
  info = {
      .cols = terminal.cols,
      .rows = terminal.rows,
      .lines = last ? last->y + 1 : terminal.rows,
      .cursor_x = cursor ? cursor->x : 0u,
      .cursor_y = cursor ? cursor->y : 0u,
      .cursor_visible = cursor && terminal.modes.get(terminal::Mode::cursor_visible),
  };
  return {};
}

}  // namespace

extern "C" {

bool nimbrel_surface_read_selection(nimbrel_surface_t surface, nimbrel_text_s* out) noexcept {
  return guardedRead("nimbrel_surface_read_selection", [&] {
    surface::CoreSurface& core = embed::SurfaceHandle::coreOf(surface);
    const std::lock_guard lock(core.renderer_state_mutex);
    const std::optional<terminal::Selection>& selection = core.terminal.screen().selection();
    if (!selection) return false;
    const terminal::Selection copy =
        terminal::Selection::untracked(selection->start(), selection->end(), selection->rectangle);
    return embed::readSelectionText(core, copy, *out);
  });
}

bool nimbrel_surface_read_text(nimbrel_surface_t surface, nimbrel_selection_s range, nimbrel_text_s* out) noexcept {
  return guardedRead("nimbrel_surface_read_text", [&] {
    surface::CoreSurface& core = embed::SurfaceHandle::coreOf(surface);
    const std::lock_guard lock(core.renderer_state_mutex);
    const terminal::Screen& screen = core.terminal.screen();
    const std::optional<Pin> start = embed::pointToPin(range.start, screen);
    if (!start) return false;
    const std::optional<Pin> end = embed::pointToPin(range.end, screen);
    if (!end) return false;
    return embed::readSelectionText(core, terminal::Selection::untracked(*start, *end, range.rectangle), *out);
  });
}

bool nimbrel_surface_read_cursor_line(nimbrel_surface_t surface, nimbrel_text_s* out) noexcept {
  return guardedRead("nimbrel_surface_read_cursor_line", [&] {
    surface::CoreSurface& core = embed::SurfaceHandle::coreOf(surface);
    const std::lock_guard lock(core.renderer_state_mutex);
    if (!surface::cursorAtPrompt(core.terminal)) return false;
    TextBuffer input(core.allocator);
    if (!appendTypedInput(core.terminal.screen(), input) || input.text().empty()) return false;
    const Result<nimbrel_text_s> text = embed::unplacedText(input.text());
    if (!text) return false;
    *out = *text;
    return true;
  });
}

bool nimbrel_surface_read_screen_vt(nimbrel_surface_t surface, bool include_scrollback, nimbrel_text_s* out,
                                    nimbrel_screen_info_s* info) noexcept {
  return guardedRead("nimbrel_surface_read_screen_vt", [&] {
    surface::CoreSurface& core = embed::SurfaceHandle::coreOf(surface);
    const std::lock_guard lock(core.renderer_state_mutex);
    const Tag tag = include_scrollback ? Tag::screen : Tag::viewport;
    const std::optional<Pin> end = core.terminal.screen().pages.bottomRightPin(tag);
    const auto failed = [](Error error) {
      log(Level::warning, "embedded_window", "error reading screen vt err={}", error);
      return false;
    };
    if (!end) return failed(Error::EmptyScreen);
    TextBuffer screen_vt(core.allocator);
    nimbrel_screen_info_s screen_info{};
    if (const Result<void> formatted = formatScreenVt(core.terminal, tag, *end, screen_vt, screen_info); !formatted) {
      return failed(formatted.error());
    }
    const Result<nimbrel_text_s> text = embed::unplacedText(screen_vt.text());
    if (!text) return failed(text.error());
    *out = *text;
    *info = screen_info;
    return true;
  });
}

// The text goes back to the allocator that made it; the record stays as it is.
void nimbrel_surface_free_text(nimbrel_surface_t, nimbrel_text_s* text) noexcept {
  if (text == nullptr || text->text == nullptr) return;
  startup::globalState().allocator->free(const_cast<char*>(text->text), text->text_len + 1, 1);
}
}
