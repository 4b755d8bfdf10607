/*
 * Carries out a colour set or reset given as an xterm or a kitty target. Both applyColor overloads
 * run the same visitor, which sends palette entries to setPaletteColor or resetPaletteColor and
 * finds the field for a dynamic colour through dynamicColor. The result tells the caller whether
 * the terminal keeps that colour at all.
 */
#include "terminal/ProgramColors.h"

#include <type_traits>
#include <variant>

#include "terminal/Terminal.h"

namespace nimbrel::terminal {

namespace xterm = osc::parsers::color;

namespace {

template <class Key>
bool applyTo(Terminal& terminal, const Key& key, std::optional<Rgb> color) noexcept {
  return std::visit(
      [&](const auto& item) {
        using Item = std::decay_t<decltype(item)>;
        if constexpr (std::is_same_v<Item, xterm::Palette> || std::is_same_v<Item, kitty::color::Palette>) {
          if (color) {
            setPaletteColor(terminal, item.index, *color);
          } else {
            resetPaletteColor(terminal, item.index);
          }
          return true;
        } else if constexpr (std::is_same_v<Item, xterm::Dynamic> || std::is_same_v<Item, kitty::color::Special>) {
          // The item's type picks the overload. Null is checked before any write, so an unkept
          // colour leaves the terminal as it was.
          DynamicColor* dynamic = dynamicColor(terminal.colors, item);
          if (dynamic == nullptr) return false;
          if (color) {
            dynamic->override_value = color;
          } else {
            resetDynamicColor(*dynamic);
          }
          return true;
        } else {
          // An alternative added to either variant lands here and is refused at run time; it
          // raises no compile error.
          return false;
        }
      },
      key);
}

}  // namespace

bool applyColor(Terminal& terminal, const xterm::Target& target, std::optional<Rgb> color) noexcept {
  return applyTo(terminal, target, color);
}

bool applyColor(Terminal& terminal, const kitty::color::Kind& key, std::optional<Rgb> color) noexcept {
  return applyTo(terminal, key, color);
}

void setPaletteColor(Terminal& terminal, std::uint8_t index, Rgb color) noexcept {
  terminal.colors.palette[index] = color;
  // The bit is set even when the new colour equals the default, since it records who chose the
  // entry.
  terminal.colors.changed.set(index);
  terminal.flags.colors_changed = true;
}

void resetPaletteColor(Terminal& terminal, std::uint8_t index) noexcept {
  // The palette holds the shown colour itself, so a reset copies the default in; a dynamic colour
  // only drops its override.
  terminal.colors.palette[index] = terminal.colors.default_palette[index];
  terminal.colors.changed.reset(index);
  terminal.flags.colors_changed = true;
}

DynamicColor* dynamicColor(ColorSet& colors, xterm::Dynamic which) noexcept {
  switch (which) {
    case xterm::Dynamic::foreground:
      return &colors.foreground;
    case xterm::Dynamic::background:
      return &colors.background;
    case xterm::Dynamic::cursor:
      return &colors.cursor;
    default:
      return nullptr;
  }
}

DynamicColor* dynamicColor(ColorSet& colors, kitty::color::Special which) noexcept {
  switch (which) {
    case kitty::color::Special::foreground:
      return &colors.foreground;
    case kitty::color::Special::background:
      return &colors.background;
    case kitty::color::Special::cursor:
      return &colors.cursor;
    default:
      return nullptr;
  }
}

}  // namespace nimbrel::terminal
