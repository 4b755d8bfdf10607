#pragma once

// The byte texts of formatted output: the colour header of VT output, the
// wrapper block of HTML output, style openings and closings, HTML anchors and
// the writer of each code point. A writer's failure is returned as is.

#include <span>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"
#include "terminal/Style.h"
#include "terminal/formatter/Options.h"

namespace nimbrel::terminal::formatter {

// VT: ESC ] code ";rgb:" and the colour as two lower-case hex digits a
// component, "/" between them, then ESC backslash; code "4;1" sets palette
// entry 1.
[[nodiscard]] Result<void> writeOscColor(std::string_view code, Rgb rgb, input::Writer& out) noexcept;

// VT: the foreground (OSC 10) and background (OSC 11) colour sequences.
[[nodiscard]] Result<void> writeVtColors(const Options& opts, input::Writer& out) noexcept;

// HTML: the wrapper block's opening with the background and foreground.
[[nodiscard]] Result<void> writeHtmlOpening(const Options& opts, input::Writer& out) noexcept;
inline constexpr std::string_view html_closing = "</div>";

// Nothing for plain output.
[[nodiscard]] Result<void> writeStyleOpening(Format emit, const Style& style, const Palette* palette,
                                             input::Writer& out) noexcept;
[[nodiscard]] Result<void> writeStyleClosing(Format emit, input::Writer& out) noexcept;

// HTML anchors. URI bytes of 0x80 and above are percent-encoded, so that a
// non-ASCII URI stays the URI the page gave; the rest is escaped as text.
[[nodiscard]] Result<void> writeAnchorOpening(std::span<const std::uint8_t> uri, input::Writer& out) noexcept;
inline constexpr std::string_view anchor_closing = "</a>";

// One code point of cell text, through the options' code point map.
[[nodiscard]] Result<void> writeCodepoint(const Options& opts, char32_t codepoint, input::Writer& out) noexcept;

}  // namespace nimbrel::terminal::formatter
