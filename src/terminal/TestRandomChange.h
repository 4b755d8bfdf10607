#pragma once

// For tests: a terminal fed through the stream, with a small scrollback so
// that pages are pruned and their nodes reused while output goes on, and
// random changes of it such as programs and users make, to check that what
// is kept up to date from change to change equals what is built afresh.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "terminal/TestStream.h"

namespace nimbrel::terminal {

struct ChangingTerminal {
  explicit ChangingTerminal(std::uint16_t cols = 12, std::uint16_t rows = 5, std::uint64_t scrollback = 1,
                            const ColorSet& colors = {})
      : terminal(std::make_unique<Terminal>(*Terminal::init(
            heapAllocator(), {.cols = cols, .rows = rows, .scrollback_limit = scrollback, .colors = colors}))),
        stream(RecordingHandler(*terminal)) {}

  void feed(std::string_view bytes) { stream.nextSlice(bytes); }
  Screen& screen() { return terminal->screen(); }

  std::unique_ptr<Terminal> terminal;
  TerminalStream<RecordingHandler> stream;
};

// One random change of the terminal, as a program or the user makes it.
inline void randomChange(ChangingTerminal& fixture, std::mt19937& random) {
  const auto pick = [&](int n) { return int(random() % unsigned(n)); };
  Screen& screen = fixture.screen();
  switch (pick(12)) {
    case 0:
      fixture.feed(fmt::format("\x1b[{};3{}m{}\x1b[0m", pick(2) == 0 ? 1 : 7, pick(8),
                               std::string(pick(6) + 1, 'a' + pick(26))));
      break;
    case 1: {
      static constexpr std::string_view graphemes[] = {"e\xcc\x81", "\xf0\x9f\x91\x8d\xef\xb8\x8f", "\xe4\xb8\xad",
                                                       "\xe2\x9d\xa4\xef\xb8\x8e"};
      fixture.feed("\x1b[?2027h");
      fixture.feed(graphemes[pick(4)]);
      break;
    }
    case 2:
      for (int i = pick(12); i >= 0; --i) fixture.feed(fmt::format("out {}\r\n", random() % 1000));
      break;
    case 3: {
      static constexpr std::string_view erases[] = {"\x1b[2K", "\x1b[J", "\x1b[1J", "\x1b[K", "\x1b[2J"};
      fixture.feed(erases[pick(5)]);
      break;
    }
    case 4:
      fixture.feed(pick(2) == 0 ? fmt::format("\x1b[{}L", pick(3) + 1) : fmt::format("\x1b[{}M", pick(3) + 1));
      break;
    case 5:
      fixture.feed(fmt::format("\x1b[{};{}H", pick(6) + 1, pick(13) + 1));
      break;
    case 6:
      fixture.feed(pick(2) == 0 ? "\x1b[?1049h" : "\x1b[?1049l");
      break;
    case 7: {
      if (pick(4) == 0) {
        ASSERT_TRUE(screen.select(std::nullopt));
        break;
      }
      const auto a = screen.pages.pin({point::Tag::viewport, std::uint16_t(pick(12)), std::uint32_t(pick(5))});
      const auto b = screen.pages.pin({point::Tag::viewport, std::uint16_t(pick(12)), std::uint32_t(pick(5))});
      ASSERT_TRUE(screen.select(Selection::untracked(*a, *b, pick(2) == 0)));
      break;
    }
    case 8:
      if (pick(2) == 0) {
        screen.pages.scroll(scroll::DeltaRow{pick(7) - 4});
      } else {
        screen.scroll(scroll::DeltaRow{pick(7) - 4});
      }
      break;
    case 9:
      fixture.feed(pick(2) == 0 ? "\x1b[?5h" : "\x1b[?5l");
      break;
    case 10:
      fixture.feed(fmt::format("\x1b[4{}m\x1b[{}X\x1b[0m", pick(8), pick(5) + 1));
      break;
    case 11:
      // Enough output to prune the oldest page and reuse its node.
      for (int i = 0; i < 400; ++i) fixture.feed("filler text\r\n");
      break;
  }
}

}  // namespace nimbrel::terminal
