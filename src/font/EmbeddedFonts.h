#pragma once

// The fonts carried inside the core, the last faces every grid can draw
// with: JetBrains Mono in its four static styles and the FontAwesome icons.
// Their bytes are compiled in from the font packages' files, copied at build
// time; nothing is read from disk at run time.

#include <cstddef>
#include <cstdint>
#include <span>

namespace nimbrel::font {

enum class EmbeddedFont : std::uint8_t {
  jetbrains_mono_regular,
  jetbrains_mono_bold,
  jetbrains_mono_italic,
  jetbrains_mono_bold_italic,
  // FontAwesome 4.7: its icons at U+F000 to U+F2E0.
  font_awesome,
};

// The font's file, whole. Lives as long as the program.
std::span<const std::byte> embeddedFont(EmbeddedFont font) noexcept;

}  // namespace nimbrel::font
