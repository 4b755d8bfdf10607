#pragma once

// What the fuzzers that drive a terminal share: the sizes they pick from,
// a handler whose every callback answers, and the checks of a screen.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "RecyclingAllocator.h"
#include "terminal/ScreenIntegrity.h"
#include "terminal/StreamHandler.h"
#include "terminal/Terminal.h"

namespace nimbrel::fuzzing {

struct TerminalSize {
  std::uint16_t cols;
  std::uint16_t rows;
};
// 1000 columns make pages of 47 rows, so the 60-row active area spans two.
constexpr std::array<TerminalSize, 4> terminal_sizes = {{{1, 1}, {10, 5}, {80, 24}, {1000, 60}}};

// The size `byte` picks, with a scrollback of a few pages.
inline terminal::Terminal::Options terminalOptions(std::uint8_t byte) {
  const TerminalSize size = terminal_sizes[byte % terminal_sizes.size()];
  return {.cols = size.cols, .rows = size.rows, .scrollback_limit = 200'000};
}

// Page memory kept from one input to the next.
inline Allocator& terminalAllocator() {
  static RecyclingAllocator allocator;
  return allocator;
}

// Every callback answers, so that every reply is built.
inline void answerEverything(terminal::StreamHandler& handler) {
  static constexpr std::uint16_t features[] = {1, 22};
  using terminal::StreamHandler;
  handler.write_pty = [](StreamHandler&, std::string_view) {};
  handler.bell = [](StreamHandler&) {};
  handler.color_scheme = [](StreamHandler&) -> std::optional<bool> { return false; };
  handler.device_attributes = [](StreamHandler&) {
    return terminal::DeviceAttributes{.primary = {62, features}, .secondary = {}, .tertiary = {}};
  };
  handler.enquiry = [](StreamHandler&) { return std::string_view("enq"); };
  handler.size = [](StreamHandler&) -> std::optional<terminal::SizeReportSize> {
    return terminal::SizeReportSize{7, 15, 24, 80};
  };
  handler.xtversion = [](StreamHandler&) { return std::string_view("fuzz"); };
}

[[noreturn]] inline void broken(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "%.*s: %.*s\n", int(what.size()), what.data(), int(detail.size()), detail.data());
  std::abort();
}

// The cursor's cached row and cell are those its pin names, and the pin lies
// where the cursor says. Constant time: the page list's active area spans a
// page or two here. A stale pointer into a page given back to the page
// pool is invisible to the sanitizer and may be refreshed before an input
// ends, so this runs after every slice.
inline void requireCursorInPlace(const terminal::Screen& screen) {
  const terminal::Screen::Cursor& cursor = screen.cursor;
  if (!cursor.pin) broken("cursor", "its pin is not tracked");
  const terminal::Pin& pin = *cursor.pin;
  const terminal::Page& page = pin.node->page;
  if (pin.y >= page.size.rows || pin.x >= page.size.cols) broken("cursor", "pin outside its page");
  const terminal::Row& row = page.getRow(pin.y);
  if (cursor.page_row != &row || cursor.page_cell != &page.getCells(row)[pin.x]) {
    broken("cursor", "cached row or cell is not the one at its pin");
  }
  const auto point = screen.pages.pointFromPin(terminal::point::Tag::active, pin);
  if (!point || point->x != cursor.x || point->y != cursor.y) broken("cursor", "pin is not at the cursor's position");
}

// The full check of every screen the terminal made: every page, the page
// list and the cursor. Its cost grows with the pages' capacity, so it runs
// once an input is through.
inline void requireIntact(const terminal::Terminal& terminal) {
  for (const terminal::Screen* screen : {terminal.screens.primary.get(), terminal.screens.alternate.get()}) {
    if (screen == nullptr) continue;
    if (const std::optional<std::string> problem = terminal::checkIntegrity(*screen)) broken("integrity", *problem);
  }
}

}  // namespace nimbrel::fuzzing
