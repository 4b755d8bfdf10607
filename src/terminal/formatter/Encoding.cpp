/*
 * Turns colours, styles, link targets and code points into the bytes of plain, VT or HTML output.
 * HTML style and wrapper openings are composed in a local buffer and reach the writer in one
 * write; anchors and code points are written piece by piece. Cell text passes through the options'
 * code point map first, and the chosen format then decides between UTF-8 and HTML escaping. No
 * state is kept between calls, so the caller pairs openings with closings.
 */
#include "terminal/formatter/Encoding.h"

#include <array>
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "base/Utf8.h"
#include "terminal/StyleSgr.h"
#include "terminal/UTF8Decoder.h"

namespace nimbrel::terminal::formatter {
namespace {

// Room for the longest style opening; composing it never allocates.
using HtmlText = fmt::basic_memory_buffer<char, 512>;

Result<void> writeText(const HtmlText& text, input::Writer& out) noexcept {
  return out.write({text.data(), text.size()});
}

// Appends only what follows a property name: colon, value and semicolon. The caller writes the
// name first. Without a palette, index 5 becomes ": var(--vt-palette-5);", which leaves the colour
// to the surrounding page's CSS.
void appendColorValue(HtmlText& text, const Style::Color& color, const Palette* palette) {
  switch (color.tag) {
    case Style::Color::Tag::none:
      return;
    case Style::Color::Tag::palette:
      if (palette == nullptr) {
        fmt::format_to(std::back_inserter(text), ": var(--vt-palette-{});", color.palette);
        return;
      }
      {
        const Rgb rgb = (*palette)[color.palette];
        fmt::format_to(std::back_inserter(text), ": rgb({}, {}, {});", rgb.r, rgb.g, rgb.b);
      }
      return;
    case Style::Color::Tag::rgb:
      fmt::format_to(std::back_inserter(text), ": rgb({}, {}, {});", color.rgb.r, color.rgb.g, color.rgb.b);
      return;
  }
}

std::string_view underlineStyle(Style::Underline kind) {
  switch (kind) {
    case Style::Underline::none:
      return "";
    case Style::Underline::single:
      return "text-decoration-style: solid;";
    case Style::Underline::double_:
      return "text-decoration-style: double;";
    case Style::Underline::curly:
      return "text-decoration-style: wavy;";
    case Style::Underline::dotted:
      return "text-decoration-style: dotted;";
    case Style::Underline::dashed:
      return "text-decoration-style: dashed;";
  }
  return "";
}

// The order here is the order of the declarations in the output, which the tests compare as whole
// strings.
constexpr std::array<std::pair<Style::Flag, std::string_view>, 5> html_flag_declarations{{
    {Style::Flag::bold, "font-weight: bold;"},
    {Style::Flag::italic, "font-style: italic;"},
    {Style::Flag::faint, "opacity: 0.5;"},
    {Style::Flag::invisible, "visibility: hidden;"},
    {Style::Flag::inverse, "filter: invert(100%);"},
}};

// Leaves the div open; writeStyleClosing ends it. The declarations come in a fixed order: colours,
// decoration lines, underline shape, then the flag table.
void appendHtmlStyle(HtmlText& text, const Style& style, const Palette* palette) {
  const auto append = [&text](std::string_view part) { text.append(part.data(), part.data() + part.size()); };
  append("<div style=\"display: inline;");
  const std::array<std::pair<std::string_view, const Style::Color*>, 3> colors{{
      {"color", &style.fg_color},
      {"background-color", &style.bg_color},
      {"text-decoration-color", &style.underline_color},
  }};
  for (const auto& [property, color] : colors) {
    // An unset colour must be skipped before its name is appended, since appendColorValue adds
    // nothing for it and the name would stand without a value.
    if (color->tag == Style::Color::Tag::none) continue;
    append(property);
    appendColorValue(text, *color, palette);
  }
  const Style::Flags flags = style.flags;
  const bool underline = flags.underline() != Style::Underline::none;
  const std::array<std::pair<bool, std::string_view>, 4> lines{{
      {underline, " underline"},
      {flags.has(Style::Flag::strikethrough), " line-through"},
      {flags.has(Style::Flag::overline), " overline"},
      {flags.has(Style::Flag::blink), " blink"},
  }};
  // All four lines share one CSS property, and a second declaration of it would replace the first,
  // so they are gathered into one. Each word brings its own leading space: underline and blink
  // give "text-decoration-line: underline blink;".
  if (underline || flags.has(Style::Flag::strikethrough) || flags.has(Style::Flag::overline) ||
      flags.has(Style::Flag::blink)) {
    append("text-decoration-line:");
    for (const auto& [on, line] : lines) {
      if (on) append(line);
    }
    append(";");
  }
  // Empty when there is no underline, so a cell that is only struck through gets no shape
  // declaration.
  append(underlineStyle(flags.underline()));
  for (const auto& [flag, declaration] : html_flag_declarations) {
    if (flags.has(flag)) append(declaration);
  }
  append("\">");
}

// The HTML form of a code point: an entity for the five markup characters and
// for everything above ASCII.
Result<void> writeHtmlEscaped(char32_t codepoint, input::Writer& out) noexcept {
  switch (codepoint) {
    case U'"':
      return out.write("&quot;");
    case U'&':
      return out.write("&amp;");
    case U'\'':
      return out.write("&#39;");
    case U'<':
      return out.write("&lt;");
    case U'>':
      return out.write("&gt;");
    default:
      break;
  }
  if (codepoint > 0x7F) {
    // The largest 32-bit value has ten digits, so with "&#" and ";" an entity takes at most 13 of
    // the 16 bytes. U+00E9 becomes "&#233;".
    std::array<char, 16> buffer{};
    const auto end = fmt::format_to(buffer.data(), "&#{};", std::uint32_t(codepoint));
    return out.write({buffer.data(), std::size_t(end - buffer.data())});
  }
  const char byte = char(codepoint);
  return out.write({&byte, 1});
}

Result<void> encode(Format emit, char32_t codepoint, input::Writer& out) noexcept {
  switch (emit) {
    case Format::html:
      return writeHtmlEscaped(codepoint, out);
    case Format::plain:
    case Format::vt:
      return unicode::writeCodepoint(out, codepoint);
  }
  return {};
}

// Decodes the string and encodes each code point by itself, so that a replacement text is escaped
// in HTML just like cell text.
Result<void> encodeUtf8String(Format emit, std::string_view text, input::Writer& out) noexcept {
  UTF8Decoder decoder;
  Result<void> result;
  for (const char byte : text) {
    decoder.next(std::uint8_t(byte), [&](char32_t codepoint) {
      // Once a write has failed, any further code point the decoder reports for the same byte is
      // dropped, and the first error is kept.
      if (result) result = encode(emit, codepoint, out);
    });
    if (!result) return result;
  }
  // The text ended in the middle of a sequence; one replacement character stands for the
  // unfinished part.
  if (decoder.state != UTF8Decoder::accept) return encode(emit, UTF8Decoder::replacement, out);
  return result;
}

}  // namespace

// The returned iterator marks the end of the text, which gives the length to write. Code "10" with
// any colour makes 19 bytes.
Result<void> writeOscColor(std::string_view code, Rgb rgb, input::Writer& out) noexcept {
  std::array<char, 32> buffer{};
  const auto end = fmt::format_to_n(buffer.data(), buffer.size(), "\x1b]{};rgb:{:02x}/{:02x}/{:02x}\x1b\\", code,
                                    rgb.r, rgb.g, rgb.b)
                       .out;
  return out.write({buffer.data(), std::size_t(end - buffer.data())});
}

Result<void> writeVtColors(const Options& opts, input::Writer& out) noexcept {
  const std::array<std::pair<std::string_view, const std::optional<Rgb>*>, 2> colors{{
      {"10", &opts.foreground},
      {"11", &opts.background},
  }};
  for (const auto& [code, color] : colors) {
    // An absent colour writes nothing, so the terminal keeps its own. A failure on the foreground
    // returns before the background is tried.
    if (color->has_value()) TRY(writeOscColor(code, **color, out));
  }
  return {};
}

// The caller ends this block with html_closing after the content. A background of 1, 2, 3 is
// written as "#010203"; an absent colour leaves out its declaration.
Result<void> writeHtmlOpening(const Options& opts, input::Writer& out) noexcept {
  HtmlText text;
  fmt::format_to(std::back_inserter(text), "<div style=\"font-family: monospace; white-space: pre;");
  if (const auto bg = opts.background) {
    fmt::format_to(std::back_inserter(text), "background-color: #{:02x}{:02x}{:02x};", bg->r, bg->g, bg->b);
  }
  if (const auto fg = opts.foreground) {
    fmt::format_to(std::back_inserter(text), "color: #{:02x}{:02x}{:02x};", fg->r, fg->g, fg->b);
  }
  fmt::format_to(std::back_inserter(text), "\">");
  return writeText(text, out);
}

// VT output leaves the choice of sequences to writeSgr, while HTML opens one inline block that
// needs exactly one closing.
Result<void> writeStyleOpening(Format emit, const Style& style, const Palette* palette, input::Writer& out) noexcept {
  switch (emit) {
    case Format::plain:
      return {};
    case Format::vt:
      return writeSgr(style, palette, out);
    case Format::html: {
      HtmlText text;
      appendHtmlStyle(text, style, palette);
      return writeText(text, out);
    }
  }
  return {};
}

Result<void> writeStyleClosing(Format emit, input::Writer& out) noexcept {
  switch (emit) {
    case Format::plain:
      return {};
    case Format::vt:
      // Resets every SGR attribute at once, so it ends a style whatever that style had set.
      return out.write("\x1b[0m");
    case Format::html:
      return out.write(html_closing);
  }
  return {};
}

// Calls writeHtmlEscaped directly, so the code point map never changes a link target. "&" becomes
// "&amp;", while the bytes C3 A9 become "%C3%A9" instead of an entity.
Result<void> writeAnchorOpening(std::span<const std::uint8_t> uri, input::Writer& out) noexcept {
  TRY(out.write("<a href=\""));
  for (const std::uint8_t byte : uri) {
    if (byte < 0x80) {
      TRY(writeHtmlEscaped(byte, out));
      continue;
    }
    std::array<char, 3> escaped{};
    fmt::format_to(escaped.data(), "%{:02X}", byte);
    TRY(out.write({escaped.data(), escaped.size()}));
  }
  return out.write("\">");
}

Result<void> writeCodepoint(const Options& opts, char32_t codepoint, input::Writer& out) noexcept {
  if (opts.codepoint_map) {
    const CodepointMap map = *opts.codepoint_map;
    // Walking backwards makes the first hit the last matching entry. With a to z mapped to "*" and
    // then b to c mapped to "#", "b" gives "#" and "q" gives "*". The replacement goes straight to
    // encoding and is not looked up in the map again.
    for (auto entry = map.rbegin(); entry != map.rend(); ++entry) {
      if (codepoint < entry->first || codepoint > entry->last) continue;
      if (const auto* replacement = std::get_if<char32_t>(&entry->replacement)) {
        return encode(opts.emit, *replacement, out);
      }
      return encodeUtf8String(opts.emit, std::get<std::string_view>(entry->replacement), out);
    }
  }
  return encode(opts.emit, codepoint, out);
}

}  // namespace nimbrel::terminal::formatter
