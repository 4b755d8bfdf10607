#pragma once

// The escape sequences the kit writes, each from its own routine with its
// literal pieces fixed. Numbers are plain decimal.

#include <concepts>
#include <cstdint>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"
#include "tui/Style.h"

namespace nimbrel::tui::sequences {

using input::Writer;

// Writes each piece in order: texts as they are, integers in decimal.
template <class... Pieces>
[[nodiscard]] Result<void> print(Writer& out, const Pieces&... pieces) noexcept {
  Result<void> result;
  const auto one = [&](const auto& piece) {
    if constexpr (std::integral<std::remove_cvref_t<decltype(piece)>>) {
      result = input::writeDecimal(out, piece);
    } else {
      result = out.write(std::string_view(piece));
    }
    return bool(result);
  };
  (one(pieces) && ...);
  return result;
}

inline Result<void> syncUpdateOn(Writer& out) noexcept { return print(out, "\x1b[?2026h"); }
inline Result<void> syncUpdateOff(Writer& out) noexcept { return print(out, "\x1b[?2026l"); }
inline Result<void> hideCursor(Writer& out) noexcept { return print(out, "\x1b[?25l"); }
inline Result<void> showCursor(Writer& out) noexcept { return print(out, "\x1b[?25h"); }
inline Result<void> cursorHome(Writer& out) noexcept { return print(out, "\x1b[H"); }
inline Result<void> reverseIndex(Writer& out) noexcept { return print(out, "\x1bM"); }
inline Result<void> carriageReturn(Writer& out) noexcept { return print(out, "\r"); }
inline Result<void> lineFeed(Writer& out) noexcept { return print(out, "\n"); }
inline Result<void> resetSgr(Writer& out) noexcept { return print(out, "\x1b[m"); }
inline Result<void> eraseBelow(Writer& out) noexcept { return print(out, "\x1b[J"); }
// One-based row and column.
inline Result<void> cursorPosition(Writer& out, unsigned row, unsigned col) noexcept {
  return print(out, "\x1b[", row, ";", col, "H");
}
inline Result<void> cursorForward(Writer& out, unsigned columns) noexcept { return print(out, "\x1b[", columns, "C"); }

inline Result<void> deleteAllPlacements(Writer& out) noexcept { return print(out, "\x1b_Ga=d\x1b\\"); }
inline Result<void> placementStart(Writer& out, std::uint32_t image) noexcept {
  return print(out, "\x1b_Ga=p,i=", image);
}
inline Result<void> placementOffset(Writer& out, std::uint16_t x, std::uint16_t y) noexcept {
  return print(out, ",X=", x, ",Y=", y);
}
inline Result<void> placementClipX(Writer& out, std::uint16_t n) noexcept { return print(out, ",x=", n); }
inline Result<void> placementClipY(Writer& out, std::uint16_t n) noexcept { return print(out, ",y=", n); }
inline Result<void> placementClipWidth(Writer& out, std::uint16_t n) noexcept { return print(out, ",w=", n); }
inline Result<void> placementClipHeight(Writer& out, std::uint16_t n) noexcept { return print(out, ",h=", n); }
inline Result<void> placementRows(Writer& out, std::uint16_t n) noexcept { return print(out, ",r=", n); }
inline Result<void> placementCols(Writer& out, std::uint16_t n) noexcept { return print(out, ",c=", n); }
inline Result<void> placementZIndex(Writer& out, std::int32_t n) noexcept { return print(out, ",z=", n); }
// The cursor stays where it is.
inline Result<void> placementEnd(Writer& out) noexcept { return print(out, ",C=1\x1b\\"); }

enum class SgrForm : std::uint8_t { standard, legacy };

// Which colour of a cell a colour sequence sets.
enum class ColorTarget : std::uint8_t { foreground, background, underline };

// The sequence that sets the target's colour. Palette indexes below 16 of
// the foreground and background take the short forms; a direct underline
// colour with the workaround on always takes an empty colour space.
[[nodiscard]] Result<void> color(Writer& out, ColorTarget target, const Color& value, SgrForm form,
                                 bool underline_color_workaround) noexcept;

[[nodiscard]] Result<void> underlineStyle(Writer& out, UnderlineStyle style) noexcept;

inline Result<void> boldOn(Writer& out) noexcept { return print(out, "\x1b[1m"); }
// Ends dim as well.
inline Result<void> boldOff(Writer& out) noexcept { return print(out, "\x1b[22m"); }
inline Result<void> dimOn(Writer& out) noexcept { return print(out, "\x1b[2m"); }
// Ends bold as well.
inline Result<void> dimOff(Writer& out) noexcept { return print(out, "\x1b[22m"); }
inline Result<void> italic(Writer& out, bool on) noexcept { return print(out, on ? "\x1b[3m" : "\x1b[23m"); }
inline Result<void> blink(Writer& out, bool on) noexcept { return print(out, on ? "\x1b[5m" : "\x1b[25m"); }
inline Result<void> reverse(Writer& out, bool on) noexcept { return print(out, on ? "\x1b[7m" : "\x1b[27m"); }
inline Result<void> invisible(Writer& out, bool on) noexcept { return print(out, on ? "\x1b[8m" : "\x1b[28m"); }
inline Result<void> strikethrough(Writer& out, bool on) noexcept {
  return print(out, on ? "\x1b[9m" : "\x1b[29m");
}

inline Result<void> hyperlinkStart(Writer& out, std::string_view params, std::string_view uri) noexcept {
  return print(out, "\x1b]8;", params, ";", uri, "\x1b\\");
}
inline Result<void> hyperlinkEnd(Writer& out) noexcept { return print(out, "\x1b]8;;\x1b\\"); }

inline Result<void> scaledText(Writer& out, unsigned scale, unsigned width, std::string_view grapheme) noexcept {
  return print(out, "\x1b]66;s=", scale, ":w=", width, ";", grapheme, "\x1b\\");
}
inline Result<void> scaledTextFraction(Writer& out, unsigned scale, unsigned width, unsigned numerator,
                                       unsigned denominator, unsigned alignment, std::string_view grapheme) noexcept {
  return print(out, "\x1b]66;s=", scale, ":w=", width, ":n=", numerator, ":d=", denominator, ":v=", alignment, ";",
               grapheme, "\x1b\\");
}
inline Result<void> explicitWidth(Writer& out, unsigned width, std::string_view grapheme) noexcept {
  return print(out, "\x1b]66;w=", width, ";", grapheme, "\x1b\\");
}

inline Result<void> mouseShape(Writer& out, std::string_view name) noexcept {
  return print(out, "\x1b]22;", name, "\x1b\\");
}
inline Result<void> cursorShape(Writer& out, unsigned shape) noexcept { return print(out, "\x1b[", shape, " q"); }

inline Result<void> pushKittyKeyboard(Writer& out, unsigned flags) noexcept {
  return print(out, "\x1b[>", flags, "u");
}
inline Result<void> graphemeClusteringOn(Writer& out) noexcept { return print(out, "\x1b[?2027h"); }
inline Result<void> mouseReportsInCells(Writer& out) noexcept { return print(out, "\x1b[?1002;1003;1004;1006h"); }
inline Result<void> mouseReportsInPixels(Writer& out) noexcept { return print(out, "\x1b[?1002;1003;1004;1016h"); }
inline Result<void> colorSchemeReportsOn(Writer& out) noexcept { return print(out, "\x1b[?996n\x1b[?2031h"); }
inline Result<void> alternateScreenOn(Writer& out) noexcept { return print(out, "\x1b[?1049h"); }
inline Result<void> bracketedPasteOn(Writer& out) noexcept { return print(out, "\x1b[?2004h"); }

// What the reset on exit writes.
inline Result<void> defaultCursorShape(Writer& out) noexcept { return print(out, "\x1b[0 q"); }
inline Result<void> popKittyKeyboard(Writer& out) noexcept { return print(out, "\x1b[<u"); }
inline Result<void> mouseReportsOff(Writer& out) noexcept { return print(out, "\x1b[?1002;1003;1004;1006;1016l"); }
inline Result<void> bracketedPasteOff(Writer& out) noexcept { return print(out, "\x1b[?2004l"); }
inline Result<void> alternateScreenOff(Writer& out) noexcept { return print(out, "\x1b[?1049l"); }
inline Result<void> colorSchemeReportsOff(Writer& out) noexcept { return print(out, "\x1b[?2031l"); }
inline Result<void> inBandResizeOff(Writer& out) noexcept { return print(out, "\x1b[?2048l"); }
inline Result<void> resetDefaultForeground(Writer& out) noexcept { return print(out, "\x1b]110\x1b\\"); }
inline Result<void> resetDefaultBackground(Writer& out) noexcept { return print(out, "\x1b]111\x1b\\"); }
inline Result<void> resetCursorColor(Writer& out) noexcept { return print(out, "\x1b]112\x1b\\"); }

}  // namespace nimbrel::tui::sequences
