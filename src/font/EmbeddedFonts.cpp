/*
 * Places five font files in the program's read-only data while it is assembled, and hands them out
 * as byte spans without copying. Each use of the macro puts a file between a start and an end
 * symbol and declares both to C++. The length is not stored; it is the distance between the two.
 */
#include "font/EmbeddedFonts.h"

// Where the build copied the font files, and their digests: a compiler cache
// sees a new source whenever a font changes.
#include "font/EmbeddedFontsDigest.h"

// One font file as read-only data between two hidden symbols.
#define NIMBREL_EMBED_FONT(symbol, file)                                     \
  asm(".pushsection .rodata.nimbrel_embedded_fonts, \"a\", @progbits\n"      \
      ".balign 16\n"                                                         \
      ".globl " #symbol "\n.hidden " #symbol "\n" #symbol ":\n"              \
      ".incbin \"" NIMBREL_EMBEDDED_FONTS_DIR "/" file "\"\n"                \
      ".globl " #symbol "_end\n.hidden " #symbol "_end\n" #symbol "_end:\n" \
      ".popsection\n");                                                      \
  extern "C" const std::byte symbol[];                                       \
  extern "C" const std::byte symbol##_end[];

// The assembler text and the C++ declaration must name the same symbol, which extern "C" ensures
// by leaving the name unmangled. Being global, the names must also be unique in the whole program.
NIMBREL_EMBED_FONT(nimbrel_jetbrains_mono_regular, "JetBrainsMono-Regular.ttf")
NIMBREL_EMBED_FONT(nimbrel_jetbrains_mono_bold, "JetBrainsMono-Bold.ttf")
NIMBREL_EMBED_FONT(nimbrel_jetbrains_mono_italic, "JetBrainsMono-Italic.ttf")
NIMBREL_EMBED_FONT(nimbrel_jetbrains_mono_bold_italic, "JetBrainsMono-BoldItalic.ttf")
NIMBREL_EMBED_FONT(nimbrel_font_awesome, "fontawesome-webfont.ttf")

namespace nimbrel::font {

namespace {

// `end` is one past the last byte, so a file of 100 bytes gives a span of 100.
std::span<const std::byte> between(const std::byte* begin, const std::byte* end) { return {begin, end}; }

}  // namespace

std::span<const std::byte> embeddedFont(EmbeddedFont font) noexcept {
  switch (font) {
    case EmbeddedFont::jetbrains_mono_regular:
      return between(nimbrel_jetbrains_mono_regular, nimbrel_jetbrains_mono_regular_end);
    case EmbeddedFont::jetbrains_mono_bold:
      return between(nimbrel_jetbrains_mono_bold, nimbrel_jetbrains_mono_bold_end);
    case EmbeddedFont::jetbrains_mono_italic:
      return between(nimbrel_jetbrains_mono_italic, nimbrel_jetbrains_mono_italic_end);
    case EmbeddedFont::jetbrains_mono_bold_italic:
      return between(nimbrel_jetbrains_mono_bold_italic, nimbrel_jetbrains_mono_bold_italic_end);
    case EmbeddedFont::font_awesome:
      return between(nimbrel_font_awesome, nimbrel_font_awesome_end);
  }
  // Reached only by a value that is no enumerator. Leaving out a default lets the compiler warn
  // when a new font has no case.
  return {};
}

}  // namespace nimbrel::font
