#pragma once

// For tests: an interface over its own input state, resized to a size
// given, with what the resize wrote taken away.

#include <gtest/gtest.h>

#include <string_view>

#include "tui/TestFlushingWriter.h"
#include "tui/Ui.h"

namespace nimbrel::tui::testing {

inline constexpr std::string_view sync_on = "\x1b[?2026h";
inline constexpr std::string_view sync_off = "\x1b[?2026l";
inline constexpr std::string_view hide_cursor = "\x1b[?25l";
inline constexpr std::string_view sgr_reset = "\x1b[m";

struct TestUi {
  TestUi(std::uint16_t cols, std::uint16_t rows, bool alt_screen = false) {
    ui.state.alt_screen = alt_screen;
    EXPECT_TRUE(ui.resize(heapAllocator(), out, Winsize{.rows = rows, .cols = cols}));
    out.take();
  }
  ~TestUi() { ui.deinit(&heapAllocator(), spare); }

  // Renders and returns what the render wrote.
  std::string render() {
    EXPECT_TRUE(ui.render(out));
    return out.take();
  }

  Cell& at(std::uint16_t col, std::uint16_t row) { return ui.screen.at(col, row); }

  InputState input;
  Ui ui{input};
  RecordingWriter out;
  RecordingWriter spare;  // takes the reset at the end
};

}  // namespace nimbrel::tui::testing
