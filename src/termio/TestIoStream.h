#pragma once

// For tests: a terminal driven by the io stream, with the mailboxes its
// handler sends to, and text forms of the messages it sent; and a text form
// of a terminal's whole state, to compare the io stream with the
// terminal-only stream.

#include <fmt/format.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/TestWriters.h"
#include "platform/loop/Async.h"
#include "terminal/Screen.h"
#include "terminal/TestStream.h"
#include "terminal/formatter/ScreenFormatter.h"
#include "termio/AppMailbox.h"
#include "termio/IoHandler.h"
#include "termio/IoMailbox.h"
#include "termio/MessageText.h"

namespace nimbrel::termio {

// The heap, until told to refuse everything.
class SwitchableAllocator : public Allocator {
 public:
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    return refuse ? nullptr : heapAllocator().allocate(size, alignment);
  }
  bool resize(void* block, std::size_t old_size, std::size_t new_size, std::size_t alignment) noexcept override {
    return !refuse && heapAllocator().resize(block, old_size, new_size, alignment);
  }
  void free(void* block, std::size_t size, std::size_t alignment) noexcept override {
    heapAllocator().free(block, size, alignment);
  }
  bool refuse = false;
};

// A terminal and the io stream that feeds it, with the handler's mailboxes.
// Feeding holds the terminal lock, as the io side does.
struct IoStreamTerminal {
  explicit IoStreamTerminal(std::uint16_t cols = 10, std::uint16_t rows = 5, Allocator& allocator = heapAllocator(),
                            std::uint64_t dcs_limit = IoHandler::dcs_max_bytes)
      : terminal(std::make_unique<terminal::Terminal>(
            *terminal::Terminal::init(allocator, {.cols = cols, .rows = rows}))),
        stream(IoHandler(*terminal, allocator,
                         {.io = io, .app = app, .surface = {nullptr, 1}, .renderer_state = renderer_state,
                          .stopping = stopping},
                         dcs_limit)) {}

  void feed(std::string_view bytes) {
    std::lock_guard lock(renderer_state);
    stream.nextSlice(bytes);
  }
  IoHandler& handler() { return stream.handler; }
  terminal::Screen& screen() { return terminal->screen(); }

  // What the handler queued since the last call, oldest first; taken from
  // the mailboxes.
  std::vector<std::string> ioMessages() {
    std::vector<std::string> texts;
    while (const std::optional<IoMessage> message = io.pop()) {
      texts.push_back(textOf(*message));
      dispose(*message);
    }
    return texts;
  }
  std::vector<std::string> surfaceMessages() {
    std::vector<std::string> texts;
    while (const std::optional<AppMessage> message = app.pop()) {
      texts.push_back(textOf(message->payload.surface_message.message));
      dispose(*message);
    }
    return texts;
  }

  std::unique_ptr<terminal::Terminal> terminal;
  IoMailbox io{*platform::Async::init()};
  AppMailbox app{{}};
  std::mutex renderer_state;
  std::atomic<bool> stopping{false};
  IoStream stream;
};

// Everything a stream can change in a terminal, as text: the active screen
// written as VT with the cursor's extras, and the state VT output does not
// carry.
inline std::string stateOf(const terminal::Terminal& t) {
  using namespace terminal;
  const Screen& screen = t.screen();
  const auto corner = [&](std::uint16_t x, std::uint32_t y) { return *screen.pages.pin({point::Tag::active, x, y}); };
  formatter::ScreenFormatter f;
  f.screen = &screen;
  f.opts.emit = formatter::Format::vt;
  f.content.selection =
      Selection::untracked(corner(0, 0), corner(std::uint16_t(screen.cols() - 1), screen.rows() - 1u), false);
  f.extra = {.cursor = true, .style = true, .hyperlink = true, .protection = true, .kitty_keyboard = true,
             .charsets = true};
  input::testing::StringWriter out;
  if (!f.format(out)) return "format failed";
  std::string state = out.text;
  const Screen::Cursor& cursor = screen.cursor;
  state += fmt::format("\nscreen {} history {} cursor {},{} wrap {} shape {} protected {} mode {} shift {}",
                       t.screens.active_key == ScreenKey::primary ? "primary" : "alternate",
                       screen.pages.total_rows - screen.rows(), cursor.x, cursor.y, cursor.pending_wrap,
                       int(cursor.shape), cursor.protected_, int(screen.protected_mode),
                       cursor.charset.single_shift ? int(*cursor.charset.single_shift) : -1);
  if (const auto& saved = screen.saved_cursor) {
    state += fmt::format("\nsaved {},{} origin {} wrap {}", saved->x, saved->y, saved->origin, saved->pending_wrap);
  }
  state += "\nmodes";
  for (std::size_t i = 0; i < mode_table.size(); ++i) {
    const auto mode = Mode(i);
    if (t.modes.get(mode)) state += fmt::format(" {}", mode_table[i].name);
    if (t.modes.saved.get(mode) != mode_table[i].default_on) state += fmt::format(" saved:{}", mode_table[i].name);
  }
  const ScrollingRegion& region = t.scrolling_region;
  state += fmt::format("\nregion {} {} {} {}\ntabs", region.top, region.bottom, region.left, region.right);
  for (std::uint16_t x = 0; x < t.cols; ++x) {
    if (t.tabstops.get(x)) state += fmt::format(" {}", x);
  }
  state += fmt::format(
      "\nmodify_other_keys_2 {} mouse {} {} shift_capture {} status {} previous {} title {} size {}x{}",
      t.flags.modify_other_keys_2, int(t.flags.mouse_event), int(t.flags.mouse_format),
      int(t.flags.mouse_shift_capture), int(t.status_display), t.previous_char ? int(*t.previous_char) : -1, t.title(),
      t.cols, t.rows);
  return state;
}

}  // namespace nimbrel::termio
