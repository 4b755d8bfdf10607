/*
 * Checks the exact bytes of each text through a table of cases, each holding a name, a call that
 * writes, and the expected output. Small builders supply the styles, palette, maps and options the
 * calls need. One test runs the whole table against a writer that collects a string, and another
 * checks that a writer's failure comes back to the caller.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/TestWriters.h"
#include "terminal/formatter/Encoding.h"

namespace nimbrel::terminal::formatter {
namespace {

using input::testing::StringWriter;

// A failed write yields a marker text, so it cannot pass for the empty output that some cases
// expect.
std::string written(const std::function<Result<void>(input::Writer&)>& write) {
  StringWriter out;
  if (!write(out)) return "<write failed>";
  return out.text;
}

// Combines an indexed colour with two flags, so the same style shows the palette lookup, the
// fallback without a palette, and the VT form.
Style boldItalicPalette5() {
  Style style;
  style.fg_color = Style::Color::fromPalette(5);
  style.flags.set(Style::Flag::bold, true);
  style.flags.set(Style::Flag::italic, true);
  return style;
}

Palette paletteWith5(Rgb color) {
  // Value-initialised, so every entry but 5 is black and a lookup at a wrong index shows up in the
  // output.
  Palette palette{};
  palette[5] = color;
  return palette;
}

// Lives at namespace scope so that the cases' lambdas can take its address without a capture.
const Palette palette = paletteWith5({1, 2, 3});

Style curly() {
  Style style;
  style.flags.setUnderline(Style::Underline::curly);
  return style;
}

// Turns on everything the HTML style text can express. The underline is set after the raw bits are
// assigned, so the dashed shape has the last word.
Style everything() {
  Style style;
  style.fg_color = Style::Color::fromRgb({1, 2, 3});
  style.bg_color = Style::Color::fromPalette(7);
  style.underline_color = Style::Color::fromRgb({4, 5, 6});
  style.flags.bits = 0xFF;
  style.flags.setUnderline(Style::Underline::dashed);
  return style;
}

// Both entries cover b and c, while the other letters match only the first. This tells "last match
// wins" apart from "last entry wins".
const CodepointMapEntry overlapping[] = {
    {U'a', U'z', char32_t{U'*'}},
    {U'b', U'c', char32_t{U'#'}},
};
// The replacement consists of markup characters, so the HTML case would show it if a replacement
// string were copied through unescaped.
const CodepointMapEntry to_string[] = {{U'x', U'x', std::string_view("<&>")}};

Options colors() {
  Options opts;
  opts.background = Rgb{1, 2, 3};
  opts.foreground = Rgb{255, 0, 10};
  return opts;
}

// Copies only the span; the entries stay in the arrays above, which outlive each call.
Options with(Format emit, std::optional<CodepointMap> map = std::nullopt) {
  Options opts;
  opts.emit = emit;
  opts.codepoint_map = map;
  return opts;
}

struct Case {
  const char* name;
  std::function<Result<void>(input::Writer&)> write;
  std::string expected;
};

// The lambdas build their options and styles when they are called, so no case can affect another
// through shared objects.
const Case cases[] = {
    {"vt header, foreground then background",
     [](auto& out) { return writeVtColors(colors(), out); },
     "\x1b]10;rgb:ff/00/0a\x1b\\\x1b]11;rgb:01/02/03\x1b\\"},
    {"vt header without colours", [](auto& out) { return writeVtColors({}, out); }, ""},
    {"html header, background before color",
     [](auto& out) { return writeHtmlOpening(colors(), out); },
     "<div style=\"font-family: monospace; white-space: pre;background-color: #010203;color: #ff000a;\">"},
    {"html style, palette colour without a palette",
     [](auto& out) { return writeStyleOpening(Format::html, boldItalicPalette5(), nullptr, out); },
     "<div style=\"display: inline;color: var(--vt-palette-5);font-weight: bold;font-style: italic;\">"},
    {"html style, palette colour with a palette",
     [](auto& out) { return writeStyleOpening(Format::html, boldItalicPalette5(), &palette, out); },
     "<div style=\"display: inline;color: rgb(1, 2, 3);font-weight: bold;font-style: italic;\">"},
    {"vt style, palette colour without a palette",
     [](auto& out) { return writeStyleOpening(Format::vt, boldItalicPalette5(), nullptr, out); },
     "\x1b[0m\x1b[1m\x1b[3m\x1b[38;5;5m"},
    {"html curly underline", [](auto& out) { return writeStyleOpening(Format::html, curly(), nullptr, out); },
     "<div style=\"display: inline;text-decoration-line: underline;text-decoration-style: wavy;\">"},
    {"html style with everything set",
     [](auto& out) { return writeStyleOpening(Format::html, everything(), nullptr, out); },
     "<div style=\"display: inline;color: rgb(1, 2, 3);background-color: var(--vt-palette-7);"
     "text-decoration-color: rgb(4, 5, 6);text-decoration-line: underline line-through overline blink;"
     "text-decoration-style: dashed;font-weight: bold;font-style: italic;opacity: 0.5;visibility: hidden;"
     "filter: invert(100%);\">"},
    {"plain has no style texts", [](auto& out) { return writeStyleOpening(Format::plain, curly(), nullptr, out); },
     ""},
    {"vt closing", [](auto& out) { return writeStyleClosing(Format::vt, out); }, "\x1b[0m"},
    {"html closing", [](auto& out) { return writeStyleClosing(Format::html, out); }, "</div>"},
    {"html escapes the markup characters",
     [](auto& out) -> Result<void> {
       // One call per character. The final "a" shows that ordinary ASCII passes unchanged beside
       // the five escaped characters.
       for (const char32_t c : std::u32string_view(U"\"&'<>a")) TRY(writeCodepoint(with(Format::html), c, out));
       return {};
     },
     "&quot;&amp;&#39;&lt;&gt;a"},
    {"html writes non-ASCII as a decimal entity",
     [](auto& out) { return writeCodepoint(with(Format::html), U'\u00E9', out); }, "&#233;"},
    {"vt writes UTF-8", [](auto& out) { return writeCodepoint(with(Format::vt), U'\u00E9', out); }, "\xC3\xA9"},
    {"plain writes a surrogate as U+FFFD",
     [](auto& out) { return writeCodepoint(with(Format::plain), char32_t(0xD800), out); }, "\xEF\xBF\xBD"},
    {"the last matching map entry wins",
     [](auto& out) { return writeCodepoint(with(Format::plain, overlapping), U'b', out); }, "#"},
    {"an earlier entry applies where the later one does not",
     [](auto& out) { return writeCodepoint(with(Format::plain, overlapping), U'q', out); }, "*"},
    {"a string replacement is escaped code point by code point",
     [](auto& out) { return writeCodepoint(with(Format::html, to_string), U'x', out); }, "&lt;&amp;&gt;"},
    {"a URI with an ampersand",
     [](auto& out) {
       // Only the ampersand changes; the colon, slashes, question mark and equals signs have to
       // come out as they are.
       const std::string_view uri = "http://a/?b=1&c=2";
       return writeAnchorOpening({reinterpret_cast<const std::uint8_t*>(uri.data()), uri.size()}, out);
     },
     "<a href=\"http://a/?b=1&amp;c=2\">"},
    {"a non-ASCII URI is percent-encoded byte by byte",
     [](auto& out) {
       // The two UTF-8 bytes of one character must give two percent escapes, not the single entity
       // that cell text would get.
       const std::string_view uri = "http://a/caf\xC3\xA9";
       return writeAnchorOpening({reinterpret_cast<const std::uint8_t*>(uri.data()), uri.size()}, out);
     },
     "<a href=\"http://a/caf%C3%A9\">"},
};

TEST(EncodingTest, Texts) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A mismatch does not stop the loop, so one run reports every failing case, each under its
    // name.
    EXPECT_EQ(written(c.write), c.expected);
  }
}

// The style opening is far longer than the 3 given to the writer, so the write cannot complete and
// its error must come back unchanged.
TEST(EncodingTest, WriterFailureIsReturned) {
  input::testing::ShortWriter out(3);
  EXPECT_EQ(writeStyleOpening(Format::html, curly(), nullptr, out), fail(Error::WriteFailed));
}

}  // namespace
}  // namespace nimbrel::terminal::formatter
