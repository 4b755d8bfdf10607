#pragma once

// What the input parser makes of the terminal's bytes: one input event, or
// the announcement that the terminal supports a feature. The reader thread
// hands the input events on to its interface's queue and keeps the
// announcements for itself.

#include <cstdint>
#include <span>
#include <variant>

#include "tui/Key.h"

namespace nimbrel::tui {

struct KeyPress {
  Key key;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

struct KeyRelease {
  Key key;
  friend bool operator==(const KeyRelease&, const KeyRelease&) = default;
};

enum class MouseType : std::uint8_t { press, release, motion, drag };

struct Mouse {
  // Bits of `mods`.
  static constexpr std::uint8_t shift = 1;
  static constexpr std::uint8_t alt = 2;
  static constexpr std::uint8_t ctrl = 4;

  // Zero-based cells, or pixels while the terminal reports pixels.
  std::uint16_t col = 0;
  std::uint16_t row = 0;
  // Pixels into the cell.
  std::uint16_t xoffset = 0;
  std::uint16_t yoffset = 0;
  // 0 to 3 left, middle, right, none; 64 to 67 the wheel; 128 to 131 extra buttons.
  std::uint8_t button = 0;
  std::uint8_t mods = 0;
  MouseType type = MouseType::press;

  friend bool operator==(const Mouse&, const Mouse&) = default;
};

// The pointer left the terminal's window.
struct MouseLeave {
  friend bool operator==(MouseLeave, MouseLeave) = default;
};
struct FocusIn {
  friend bool operator==(FocusIn, FocusIn) = default;
};
struct FocusOut {
  friend bool operator==(FocusOut, FocusOut) = default;
};
struct PasteStart {
  friend bool operator==(PasteStart, PasteStart) = default;
};
struct PasteEnd {
  friend bool operator==(PasteEnd, PasteEnd) = default;
};

// Text from the terminal's clipboard report. It was allocated from the
// allocator given to the parser, and whoever receives the event frees it
// there.
struct Paste {
  std::span<char> text;
  friend bool operator==(const Paste& a, const Paste& b) noexcept {
    return std::string_view(a.text.data(), a.text.size()) == std::string_view(b.text.data(), b.text.size());
  }
};

// Which colour a query or a report is about.
struct ColorKind {
  enum class Which : std::uint8_t { foreground, background, cursor, palette };

  Which which = Which::foreground;
  std::uint8_t index = 0;  // of the palette entry

  static constexpr ColorKind palette(std::uint8_t index) noexcept { return {Which::palette, index}; }

  friend bool operator==(ColorKind, ColorKind) = default;
};

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

struct ColorReport {
  ColorKind kind;
  Rgb value;
  friend bool operator==(ColorReport, ColorReport) = default;
};

enum class ColorScheme : std::uint8_t { dark, light };

struct Winsize {
  std::uint16_t rows = 0;
  std::uint16_t cols = 0;
  std::uint16_t x_pixel = 0;
  std::uint16_t y_pixel = 0;
  friend bool operator==(Winsize, Winsize) = default;
};

// A feature the terminal announced; `da1` is its answer to the primary
// device attributes query, which ends every batch of queries.
enum class Capability : std::uint8_t {
  kitty_keyboard,
  kitty_graphics,
  rgb,
  sgr_pixels,
  unicode,
  da1,
  color_scheme_updates,
  multi_cursor,
};

using Event = std::variant<KeyPress, KeyRelease, Mouse, MouseLeave, FocusIn, FocusOut, PasteStart, PasteEnd, Paste,
                           ColorReport, ColorScheme, Winsize, Capability>;

}  // namespace nimbrel::tui
