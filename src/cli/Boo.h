#pragma once

// The widget of the boo action: plays text frames in which runs marked
// "<tag>...</tag>" are highlighted, one frame per tick, centred on the
// screen, or says how large the screen must be.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "tui/AppEvent.h"
#include "tui/Cell.h"
#include "tui/DrawContext.h"
#include "tui/Surface.h"
#include "tui/Text.h"
#include "tui/Widget.h"

namespace nimbrel::cli::boo {

struct Boo {
  static constexpr std::uint16_t width = 100;
  static constexpr std::uint16_t height = 41;

  std::array<tui::Cell, std::size_t(width) * height> cells{};
  std::uint32_t frame_interval = 0;  // milliseconds
  std::uint8_t index = 0;            // of the frame drawn next
  tui::Style default_style{};
  tui::Style highlight_style{};
  // Lines of 100 visible characters separated by LF; borrowed, and the
  // cells refer to them.
  std::span<const std::string_view> frames;

  // Ctrl+C and Escape quit. The start and every tick draw the next frame
  // and ask for a tick one interval later. OutOfMemory, when the tick
  // cannot be asked for; the frame is drawn then.
  [[nodiscard]] Result<void> handleEvent(tui::EventContext& context, const tui::AppEvent& event) noexcept;

  // The frame centred on a screen of at least 100 x 41; otherwise the
  // message. Its cells are the widget's own. OutOfMemory.
  [[nodiscard]] Result<tui::Surface> draw(const tui::DrawContext& context) noexcept;

  [[nodiscard]] tui::Widget widget() noexcept;

  // Writes the frame's characters into the cells, from the first; those
  // after the last written keep what they held.
  void fill(std::string_view frame) noexcept;

  tui::Text message{
      .text = "Screen must be at least 100w x 41h",
      .textAlign = tui::Text::TextAlign::left,
      .softwrap = true,
      .overflow = tui::Text::Overflow::ellipsis,
      .widthBasis = tui::Text::WidthBasis::longestLine,
  };
};

}  // namespace nimbrel::cli::boo
