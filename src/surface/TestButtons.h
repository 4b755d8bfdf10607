#pragma once

// For tests of the mouse buttons: a surface on an unpadded grid of 10 × 20
// pixel cells whose clock the test sets, pressing and releasing buttons at
// cells, and reading back the selection.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "surface/TestMouse.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface::testing {

inline constexpr CellGrid button_grid{.cols = 20, .rows = 5, .cell_width = 10, .cell_height = 20, .padding = 0};

// The time the surfaces under test read, in milliseconds; none makes the clock fail.
inline std::optional<std::int64_t> button_clock_ms = 0;

inline std::optional<platform::MonotonicTime> buttonClock() noexcept {
  if (!button_clock_ms) return std::nullopt;
  return platform::MonotonicTime{.seconds = 0, .nanoseconds = *button_clock_ms * 1'000'000};
}

class Buttons {
 public:
  explicit Buttons(std::vector<std::string_view> arguments = {"--click-repeat-interval=500"},
                   bool selection_clipboard = false)
      : s(button_grid.cols, button_grid.rows, std::move(arguments), heapAllocator(), selection_clipboard) {
    s.surface->size = button_grid.size();
    s.surface->clock = buttonClock;
    button_clock_ms = 0;
    // Paste requests are refused, so that the surface frees each one.
    s.runtime.accepts_clipboard_reads = false;
  }

  void pointAt(std::uint16_t x, std::uint32_t y) { s.surface->mouse.position = button_grid.middleOf(x, y); }

  // Whether the surface consumed the event.
  bool button(input::MouseButtonState state, input::MouseButton which, input::Mods mods = {}) {
    const Result<bool> consumed = s.surface->handleMouseButton(state, which, mods);
    EXPECT_TRUE(consumed) << errorName(consumed.error());
    return consumed && *consumed;
  }
  bool press(input::MouseButton which, input::Mods mods = {}) {
    return button(input::MouseButtonState::press, which, mods);
  }
  bool release(input::MouseButton which, input::Mods mods = {}) {
    return button(input::MouseButtonState::release, which, mods);
  }
  // A left press and release at the cell at `ms`; whether the press was consumed.
  bool click(std::uint16_t x, std::uint32_t y, std::int64_t ms, input::Mods mods = {}) {
    button_clock_ms = ms;
    pointAt(x, y);
    const bool consumed = press(input::MouseButton::left, mods);
    release(input::MouseButton::left, mods);
    return consumed;
  }

  void select(std::uint16_t x0, std::uint32_t y0, std::uint16_t x1, std::uint32_t y1) {
    ASSERT_TRUE(s.screen().select(terminal::Selection::untracked(s.at(x0, y0), s.at(x1, y1), false)));
  }

  std::optional<std::string> selectedText() {
    const auto text = s.surface->selectionString(heapAllocator());
    EXPECT_TRUE(text);
    if (!text || !*text) return std::nullopt;
    return std::string((*text)->view());
  }

  // The plain text of each clipboard write so far, with the clipboard written.
  std::vector<std::pair<Clipboard, std::string>> plainWrites() const {
    std::vector<std::pair<Clipboard, std::string>> writes;
    for (const ClipboardWrite& write : s.runtime.writes) {
      for (const auto& [mime, data] : write.contents) {
        if (mime == "text/plain") writes.emplace_back(write.clipboard, data);
      }
    }
    return writes;
  }

  std::vector<Clipboard> clipboardReads() const {
    std::vector<Clipboard> reads;
    for (const nimbrel::testing::ClipboardRead& read : s.runtime.reads) reads.push_back(read.clipboard);
    return reads;
  }

  TestSurface s;
};

class ButtonTest : public ::testing::Test, public Buttons {
 protected:
  using Buttons::Buttons;
};

}  // namespace nimbrel::surface::testing
