#include "tui/unicode/GraphemeClass.h"

#include "terminal/unicode/Properties.h"

namespace nimbrel::tui::unicode {

namespace {

using Terminal = terminal::unicode::GraphemeClass;

// The terminal's table has no class for controls, since its printing never
// sees them. Grapheme_Cluster_Break=Control is exactly what the table leaves
// without a class and without a cell, less the surrogates and the two Hangul
// fillers (letters that are default ignorable), plus the format characters
// the terminal draws.
bool isVisibleFormat(char32_t c) {
  return c == 0x00AD || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0x13430 && c <= 0x1343F);
}
bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool isHangulFiller(char32_t c) { return c == 0x3164 || c == 0xFFA0; }

GraphemeClass withoutTerminalClass(char32_t c, unsigned width) {
  if (c == U'\r') return GraphemeClass::cr;
  if (c == U'\n') return GraphemeClass::lf;
  const bool control = (width == 0 && !isSurrogate(c) && !isHangulFiller(c)) || isVisibleFormat(c);
  return control ? GraphemeClass::control : GraphemeClass::other;
}

}  // namespace

GraphemeClass graphemeClass(char32_t codepoint) noexcept {
  const terminal::unicode::Properties properties = terminal::unicode::Properties::get(codepoint);
  switch (properties.graphemeClass()) {
    case Terminal::other:
      return withoutTerminalClass(codepoint, properties.width());
    case Terminal::prepend:
      return GraphemeClass::prepend;
    case Terminal::regional_indicator:
      return GraphemeClass::regional_indicator;
    case Terminal::spacing_mark:
      return GraphemeClass::spacing_mark;
    case Terminal::l:
      return GraphemeClass::l;
    case Terminal::v:
      return GraphemeClass::v;
    case Terminal::t:
      return GraphemeClass::t;
    case Terminal::lv:
      return GraphemeClass::lv;
    case Terminal::lvt:
      return GraphemeClass::lvt;
    case Terminal::zwj:
      return GraphemeClass::zwj;
    case Terminal::zwnj:
      return GraphemeClass::zwnj;
    case Terminal::extended_pictographic:
    case Terminal::emoji_modifier_base:
      return GraphemeClass::extended_pictographic;
    // Unicode gives an emoji modifier class Extend: it joins whatever it follows.
    case Terminal::emoji_modifier:
    case Terminal::extend:
      return GraphemeClass::extend;
    case Terminal::linker:
      return GraphemeClass::linker;
    case Terminal::consonant:
      return GraphemeClass::consonant;
  }
  return GraphemeClass::other;
}

}  // namespace nimbrel::tui::unicode
