#pragma once

// A rectangle of the screen with its own origin: panels draw with
// coordinates relative to their top-left corner, and whatever falls outside
// the rectangle (or outside the ancestors it was cut from) is clipped.
//
//   Window whole = Window::of(ui.screen);
//   Window panel = whole.child({.x_off = 2, .width = 30, .border = {.where = BorderOptions::all}});
//   panel.print(segments, {.wrap = PrintOptions::Wrap::word});

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tui/Cell.h"
#include "tui/Screen.h"
#include "tui/Style.h"

namespace nimbrel::tui {

struct BorderOptions {
  // Top-left, horizontal, top-right, vertical, bottom-right, bottom-left.
  using Glyphs = std::array<std::string_view, 6>;
  static constexpr Glyphs single_rounded = {"╭", "─", "╮", "│", "╯", "╰"};
  static constexpr Glyphs single_square = {"┌", "─", "┐", "│", "┘", "└"};

  // The sides with a border, as a set.
  static constexpr std::uint8_t none = 0;
  static constexpr std::uint8_t top = 1;
  static constexpr std::uint8_t right = 2;
  static constexpr std::uint8_t bottom = 4;
  static constexpr std::uint8_t left = 8;
  static constexpr std::uint8_t all = top | right | bottom | left;

  Glyphs glyphs = single_rounded;  // or any six of the caller's
  std::uint8_t where = none;
  Style style{};
};

struct ChildOptions {
  std::int32_t x_off = 0;  // relative to the parent
  std::int32_t y_off = 0;
  // When absent or larger, what is left of the parent right of and below
  // the offsets.
  std::optional<std::uint16_t> width{};
  std::optional<std::uint16_t> height{};
  BorderOptions border{};
};

// Text printed with one style and link. The cells refer to its bytes, which
// must stay valid until the screen has been rendered.
struct Segment {
  std::string_view text;
  Style style{};
  Hyperlink link{};
};

struct PrintOptions {
  // grapheme: breaks anywhere at the right edge; word: between words,
  // breaking lines at line feeds and carriage returns; none: stops at the
  // right edge or a line feed.
  enum class Wrap : std::uint8_t { grapheme, word, none };

  std::uint16_t row_offset = 0;
  std::uint16_t col_offset = 0;
  Wrap wrap = Wrap::grapheme;
  bool commit = true;  // false: nothing is written, only the end is found
};

// Where printing ended, and whether text was left over.
struct PrintResult {
  std::uint16_t col = 0;
  std::uint16_t row = 0;
  bool overflow = false;
  friend bool operator==(const PrintResult&, const PrintResult&) = default;
};

struct Window {
  Screen* screen = nullptr;  // not owned
  // The top-left cell on the screen; negative left of or above it.
  std::int32_t x_off = 0;
  std::int32_t y_off = 0;
  // How far the window reaches left of and above the visible part of its
  // ancestors: 0 or negative.
  std::int32_t parent_x_off = 0;
  std::int32_t parent_y_off = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  // The whole screen.
  static Window of(Screen& screen) noexcept;

  // Writes the screen cell at (col, row) of the window, unless clipped.
  void writeCell(std::uint16_t col, std::uint16_t row, const Cell& cell) const noexcept;

  // Draws the border, if any, into this window's cells and returns the
  // window inside it.
  [[nodiscard]] Window child(const ChildOptions& options) const noexcept;

  // Every cell of the window's rectangle that lies on the screen.
  void fill(const Cell& cell) const noexcept;

  [[nodiscard]] PrintResult print(std::span<const Segment> segments, const PrintOptions& options) const noexcept;
};

}  // namespace nimbrel::tui
