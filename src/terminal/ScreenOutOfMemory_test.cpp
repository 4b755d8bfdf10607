// Every allocation a screen makes fails in turn, once or for good: each
// operation reports its error or degrades as documented, the screen stays
// consistent after every step, and nothing leaks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/Screen.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;

// One operation of a script; its errors are expected and ignored.
using Step = std::function<void(Screen&)>;
using Adjustment = PageList::CapacityAdjustment;

void walkFailures(const Screen::Options& options, const std::vector<Step>& steps) {
  for (const bool for_good : {false, true}) {
    for (std::size_t fail_at = 1;; ++fail_at) {
      FailingAllocator allocator(fail_at, for_good);
      {
        LogCapture log;
        const Result<ScreenPtr> screen = Screen::create(allocator, options);
        for (std::size_t step = 0; screen && step < steps.size(); ++step) {
          steps[step](**screen);
          ASSERT_SCREEN_INTACT(**screen) << "failing from allocation " << fail_at << " at step " << step;
        }
      }
      ASSERT_EQ(allocator.live_bytes, 0u) << "failing from allocation " << fail_at;
      if (!allocator.failed()) break;
    }
  }
}

Style colour(std::uint32_t value) {
  return foreground({std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16)});
}

// Writes a styled grapheme at (x, y) with whatever link the cursor has.
std::vector<Step> writeStyled(std::uint16_t x, std::uint16_t y, const Style& style) {
  return {
      [=](Screen& screen) { screen.cursorAbsolute(grid::Row(y), grid::Column(x)); },
      [=](Screen& screen) {
        screen.cursor.style = style;
        (void)screen.manualStyleUpdate();
      },
      [](Screen& screen) { (void)writeAtCursor(screen, U'e'); },
      [](Screen& screen) { (void)screen.appendGrapheme(*screen.cursor.page_cell, U'\u0301'); },
  };
}

void append(std::vector<Step>& steps, const std::vector<Step>& more) { steps.insert(steps.end(), more.begin(), more.end()); }

// Every table of one page grows.
TEST(ScreenOutOfMemory, GrowingThePage) {
  std::vector<Step> steps{[](Screen& screen) {
    (void)screen.startHyperlink("https://example.com/" + std::string(3000, 'a'), "long");
  }};
  // More styles, linked cells and graphemes than a standard page holds.
  for (std::uint16_t i = 0; i < 120; ++i) append(steps, writeStyled(i % 80, i / 80, colour(i)));
  for (std::uint16_t x = 0; x < 6; ++x) {
    steps.push_back([=](Screen& screen) {
      (void)screen.startHyperlink("https://example.com/" + std::to_string(x), std::nullopt);
    });
    append(steps, writeStyled(x, 23, colour(x)));
  }
  steps.push_back([](Screen& screen) { (void)screen.increaseCapacity(screen.cursor.pin->node, std::nullopt); });
  walkFailures({.cols = 80, .rows = 24}, steps);
}

// The cursor registers again in each page it enters; pages grow and go
// away around it.
TEST(ScreenOutOfMemory, MovingAcrossPages) {
  std::vector<Step> steps{
      [](Screen& screen) { (void)screen.startHyperlink("https://example.com/", std::nullopt); },
  };
  append(steps, writeStyled(5, 60, colour(1)));
  append(steps, writeStyled(5, 99, colour(2)));
  append(steps, {
                    [](Screen& screen) { screen.cursorAbsolute(grid::Row(0), grid::Column(5)); },
                    [](Screen& screen) { (void)screen.increaseCapacity(screen.pages.last, Adjustment::styles); },
                    [](Screen& screen) {
                      screen.cursorAbsolute(grid::Row(99), grid::Column(5));
                      for (int row = 0; row < 60 && screen.pages.grow(); ++row) screen.cursorPinDown();
                    },
                    [](Screen& screen) {
                      screen.pages.eraseRows({point::Tag::history, 0, 0}, std::nullopt);
                      screen.cursorReload();
                    },
                    [](Screen& screen) {
                      screen.pages.eraseRows({point::Tag::active, 0, 40}, point::Point{point::Tag::active, 0, 99});
                      screen.cursorReload();
                    },
                });
  walkFailures({.cols = 1000, .rows = 100, .scrollback_limit = 10'000'000}, steps);
}

// Styles sharing one home slot fill a style set of the largest capacity;
// the cursor's style then splits the page.
TEST(ScreenOutOfMemory, SplittingThePage) {
  std::vector<Step> steps;
  for (int growth = 0; growth < 9; ++growth) {
    steps.push_back(
        [](Screen& screen) { (void)screen.increaseCapacity(screen.cursor.pin->node, Adjustment::styles); });
  }
  const std::uint64_t home = colour(0).hash() & 0xFFFF;
  std::uint16_t written = 0;
  for (std::uint32_t value = 0; written < 33; ++value) {
    if ((colour(value).hash() & 0xFFFF) != home) continue;
    append(steps, writeStyled(written % 16, written / 16, colour(value)));
    ++written;
  }
  walkFailures({.cols = 16, .rows = 4}, steps);
}

}  // namespace
}  // namespace nimbrel::terminal
