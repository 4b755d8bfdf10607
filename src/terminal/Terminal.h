#pragma once

// A terminal: its screens, modes, tab stops, scroll margins, colours and
// the state the input and rendering side read. Stream handlers drive it;
// printing and scrolling act on the active screen.
//
// A terminal may be moved: its screens live in memory of their own.

#include <cstdint>
#include <string_view>

#include "Allocator.h"
#include "terminal/ColorSet.h"
#include "terminal/Modes.h"
#include "terminal/MouseShape.h"
#include "terminal/OwnedText.h"
#include "terminal/ScreenSet.h"
#include "terminal/Tabstops.h"

namespace nimbrel::terminal {

// The scroll margins, 0-based and inclusive.
struct ScrollingRegion {
  std::uint16_t top = 0;
  std::uint16_t bottom = 0;
  std::uint16_t left = 0;
  std::uint16_t right = 0;

  constexpr bool operator==(const ScrollingRegion&) const = default;
};

enum class MouseEvents : std::uint8_t { none, x10, normal, button, any };
enum class MouseFormat : std::uint8_t { x10, utf8, sgr, urxvt, sgr_pixels };
enum class MouseShiftCapture : std::uint8_t { null, false_, true_ };

class Terminal {
 public:
  struct Options {
    std::uint16_t cols = 80;
    std::uint16_t rows = 24;
    // Bytes of page memory the primary screen's scrollback may take.
    std::uint64_t scrollback_limit = 10'000'000;
    // Bytes of kitty images a screen may keep.
    std::uint64_t image_storage_limit = 320'000'000;
    ColorSet colors{};
    // The modes a new terminal starts with and a reset returns to.
    ModePacked default_modes = ModePacked::defaults();
  };

  struct Flags {
    bool modify_other_keys_2 = false;
    MouseEvents mouse_event = MouseEvents::none;
    MouseFormat mouse_format = MouseFormat::x10;
    MouseShiftCapture mouse_shift_capture = MouseShiftCapture::null;
    bool colors_changed = false;  // a program changed the palette
    bool focused = true;
    bool redraw = false;  // everything needs drawing again, as after a screen switch
  };

  // A terminal with its primary screen active and no alternate screen yet.
  // OutOfMemory.
  [[nodiscard]] static Result<Terminal> init(Allocator& allocator, const Options& options) noexcept;

  Terminal(Terminal&&) noexcept = default;
  Terminal& operator=(Terminal&&) noexcept = default;

  Screen& screen() const noexcept { return screens.active(); }

  // Makes the screen of `key` active, creating it on first use at the
  // terminal's size. The screen active before, or null when `key` was
  // already active. OutOfMemory leaves the active screen as it was.
  [[nodiscard]] Result<Screen*> selectScreen(ScreenKey key) noexcept;

  // The working directory a program reported.
  [[nodiscard]] Result<void> setPwd(std::string_view pwd) noexcept { return pwd_.set(pwd); }
  std::string_view pwd() const noexcept { return pwd_.view(); }

  // -- Printing (TerminalPrint.cpp) --

  // -- Index, scrolling and line deletion (TerminalScroll.cpp) --

  ScreenSet screens;
  terminal::modes::ModeState modes;
  Tabstops tabstops;
  ScrollingRegion scrolling_region;
  ColorSet colors;
  Flags flags;
  MouseShape mouse_shape = MouseShape::text;
  std::uint16_t cols;
  std::uint16_t rows;

 private:
  Terminal(Allocator& allocator, const Options& options, ScreenPtr primary, Tabstops tabstops) noexcept;

  Allocator* allocator_;
  OwnedText pwd_;
};

}  // namespace nimbrel::terminal
