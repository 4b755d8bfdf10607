// A left click on the command line a shell is editing moves the shell's
// cursor there: by a click report for shells that read them, else by the
// arrow keys its line editor moves with, all of them in one write.

#include <array>

#include "base/Writer.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/PromptCursor.h"
#include "surface/RepeatedWrite.h"
#include "terminal/PromptIterator.h"
#include "termio/QueueIo.h"

namespace nimbrel::surface {
namespace {

using terminal::Pin;
using PromptClick = terminal::Screen::PromptClick;

// An arrow key's sequence, in the form the cursor-keys mode asks for.
std::string_view arrowSequence(bool left, bool cursor_keys) noexcept {
  if (cursor_keys) return left ? "\x1bOD" : "\x1bOC";
  return left ? "\x1b[D" : "\x1b[C";
}

// The write a prompt click sends, none when it moves nothing: a click
// report at `cell`, a viewport cell, or the arrows to `click`, its pin. The
// error of encoding the report, or OutOfMemory.
Result<std::optional<termio::IoMessage>> promptClickWrite(Allocator& allocator, const terminal::Terminal& terminal,
                                                          const Pin& click,
                                                          terminal::Coordinate::Grid cell) noexcept {
  const terminal::Screen& screen = terminal.screen();
  if (screen.prompt_click == PromptClick::click_events) {
    std::array<char, termio::IoMessage::max_small_write> buffer{};
    const std::string_view report =
        TRY(CoreSurface::encodePromptClick(buffer, std::uint16_t(cell.x + 1), std::uint16_t(cell.y + 1)));
    return TRY(termio::IoMessage::writeReq(allocator, {reinterpret_cast<const std::uint8_t*>(report.data()),
                                                       report.size()}));
  }
  const terminal::Screen::ArrowMoves moves = screen.promptArrowMoves(click);
  if (moves.left == 0 && moves.right == 0) return std::nullopt;
  const bool left = moves.left != 0;
  const RepeatedBytes arrows = RepeatedBytes::ofText(
      arrowSequence(left, terminal.modes.get(terminal::Mode::cursor_keys)), left ? moves.left : moves.right);
  return TRY(repeatedWrite(allocator, std::span(&arrows, 1)));
}

}  // namespace

Result<std::string_view> CoreSurface::encodePromptClick(std::span<char> buffer, std::uint16_t column,
                                                        std::uint16_t row) noexcept {
  input::SpanWriter out(buffer);
  TRY(out.write("\x1b[<0;"));
  TRY(input::writeDecimal(out, column));
  TRY(out.write(";"));
  TRY(input::writeDecimal(out, row));
  TRY(out.write("M"));
  return out.written();
}

bool CoreSurface::promptClick() noexcept {
  const terminal::Screen& screen = terminal.screen();
  if (screen.prompt_click == PromptClick::none || !config.cursor_click_to_move) return false;
  // Never at a prompt on the alternate screen.
  if (!surface::cursorAtPrompt(terminal) || screen.selection()) return false;

  const auto cell = std::get<terminal::Coordinate::Grid>(
      terminal::Coordinate{mouse.position}.convert(terminal::Coordinate::Tag::grid, size).value);
  const std::optional<Pin> click = screen.pages.pin({terminal::point::Tag::viewport, cell.x, cell.y});
  if (!click) return false;
  const std::optional<Pin> prompt =
      terminal::promptIterator(*screen.cursor.pin, terminal::PromptIterator::Direction::up).next();
  if (!prompt) {
    log(Level::warning, "surface", "cursor is at prompt but no prompt found");
    return false;
  }
  if (click->before(*prompt)) return false;

  const Result<std::optional<termio::IoMessage>> write = promptClickWrite(allocator, terminal, *click, cell);
  if (!write) {
    log(Level::warning, "surface", "error processing prompt click err={}", write.error());
    return false;
  }
  if (*write) {
    termio::queueIo({.readonly = readonly, .renderer_state = renderer_state_mutex, .mailbox = io_mailbox}, **write,
                    termio::MutexState::locked);
  }
  return true;
}

}  // namespace nimbrel::surface
