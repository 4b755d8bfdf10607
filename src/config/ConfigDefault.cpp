// A record's defaults, and putting one key's default back.

#include <array>
#include <new>

#include "config/Config.h"

namespace nimbrel::config {

namespace {

// U+0000 ends a word whatever the key holds.
constexpr std::array<char32_t, 20> builtin_word_chars = {
    U'\0', U' ', U'\t', U'\'', U'"', U'\u2502', U'`', U'|', U':', U';',
    U',',  U'(', U')',  U'[',  U']', U'{',      U'}', U'<', U'>', U'$'};

constexpr std::array<Color, 16> builtin_ansi = {
    rgb(0x1d, 0x1f, 0x21), rgb(0xcc, 0x66, 0x66), rgb(0xb5, 0xbd, 0x68), rgb(0xf0, 0xc6, 0x74),
    rgb(0x81, 0xa2, 0xbe), rgb(0xb2, 0x94, 0xbb), rgb(0x8a, 0xbe, 0xb7), rgb(0xc5, 0xc8, 0xc6),
    rgb(0x66, 0x66, 0x66), rgb(0xd5, 0x4e, 0x53), rgb(0xb9, 0xca, 0x4a), rgb(0xe7, 0xc5, 0x47),
    rgb(0x7a, 0xa6, 0xda), rgb(0xc3, 0x97, 0xd8), rgb(0x70, 0xc0, 0xb1), rgb(0xea, 0xea, 0xea)};

// Six levels per channel give 6 * 6 * 6 = 216 colors, placed after the 16 above.
constexpr std::array<std::uint8_t, 6> cube_levels = {0x00, 0x5f, 0x87, 0xaf, 0xd7, 0xff};

Result<SelectionWordChars> builtinWordChars(Arena& arena) noexcept {
  SelectionWordChars chars;
  TRY(chars.codepoints.reserve(arena, builtin_word_chars.size()));
  for (const char32_t c : builtin_word_chars) TRY(chars.codepoints.append(arena, c));
  return chars;
}

}  // namespace

// Fills the palette in index order: 16 named colors, the color cube, then greys. Blue varies
// fastest, so a cube color sits at 16 + 36r + 6g + b, counted in levels: r=1, g=2, b=3 is index
// 67, rgb(0x5f, 0x87, 0xaf).
Palette builtinPalette() noexcept {
  Palette palette;
  std::size_t index = 0;
  for (const Color color : builtin_ansi) palette.colors[index++] = color;
  for (const std::uint8_t r : cube_levels) {
    for (const std::uint8_t g : cube_levels) {
      for (const std::uint8_t b : cube_levels) palette.colors[index++] = rgb(r, g, b);
    }
  }
  // In a palette of 256 colors this covers 232 to 255, with greys from 8 to 238; the last step
  // leaves 248, which still fits the byte.
  for (std::uint8_t grey = 8; index < palette.colors.size(); grey += 10) palette.colors[index++] = rgb(grey, grey, grey);
  return palette;
}

// `arena` must not be null: _arena is declared first and so is set before _diagnostics binds to
// *_arena.
Config::Config(std::unique_ptr<Arena> arena) noexcept : _arena(std::move(arena)) {}

Config::~Config() = default;

Result<std::unique_ptr<Config>> Config::makeDefault(Allocator& backing) noexcept {
  std::unique_ptr<Arena> arena(new (std::nothrow) Arena(backing));
  if (!arena) return fail(Error::OutOfMemory);
  std::unique_ptr<Config> config(new (std::nothrow) Config(std::move(arena)));
  if (!config) return fail(Error::OutOfMemory);
  // These defaults take arena memory, which can fail, so they are filled in here where the error
  // can be returned. An early return destroys the record together with its arena.
  for (const Key key : {Key::keybind, Key::command_palette_entry, Key::selection_word_chars}) {
    TRY(config->reset(key));
  }
  // Added only here; resetting the link key does not bring it back.
  TRY(config->link.links.append(config->arena(), builtin_url_link));
  return config;
}

// Works in two stages: keys whose default needs more than the table's initializer are handled
// first and return, the rest fall through to the switch generated from the key table.
Result<void> Config::reset(Key key) noexcept {
  switch (key) {
    case Key::keybind:
      return keybind.addDefaults();
    case Key::command_palette_entry:
      return command_palette_entry.init(*_arena);
    case Key::selection_word_chars:
      // The new list is complete before it is assigned, so a failed allocation leaves the old one
      // in place.
      selection_word_chars = TRY(builtinWordChars(*_arena));
      return {};
    case Key::link:
      // Emptied, the built-in link too.
      link = {};
      return {};
    default:
      break;
  }
  switch (key) {
// Uses the same initializer as the field's declaration, so a reset field matches a new record. The
// typed local lets that initializer be a braced list, which std::move could not take directly.
#define NIMBREL_CONFIG_RESET(identifier, Type, repeats, ...) \
  case Key::identifier: {                            \
    Type fresh = __VA_ARGS__;                        \
    identifier = std::move(fresh);                   \
    return {};                                       \
  }
    NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_RESET)
#undef NIMBREL_CONFIG_RESET
  }
  return {};
}

}  // namespace nimbrel::config
