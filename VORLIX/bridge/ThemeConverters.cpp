/*
 * Reads colour presets of two other terminals and writes what they hold as configuration text.
 * Both converters fill a ThemeColors, one from a property list, the other from TOML or YAML, and
 * themeText turns that into lines. A colour that is missing or can't be read stays an empty
 * optional and gets no line, so one bad entry doesn't cost the whole theme. Parse failures come
 * back as none instead of an exception.
 */
#include "bridge/ThemeConverters.h"

#include <plist/plist.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <memory>
#include <sstream>

#include <fmt/core.h>
#include <toml.hpp>
#include <yaml-cpp/yaml.h>

namespace vorlix {
namespace {

struct Rgb {
  std::uint8_t red, green, blue;
};

// The colours of a theme, in the order their lines are written.
struct ThemeColors {
  std::optional<Rgb> background, foreground, cursor, cursorText, selectionBackground, selectionForeground;
  std::array<std::optional<Rgb>, 16> palette;
};

// Walks the named colours in a fixed order and then the palette by index, so the same colours give
// the same text. With no colour present the result is none, not an empty theme.
std::optional<std::string> themeText(const ThemeColors& colors) {
  const std::array<std::pair<const char*, const std::optional<Rgb>*>, 6> named = {{
      {"background", &colors.background},
      {"foreground", &colors.foreground},
      {"cursor-color", &colors.cursor},
      {"cursor-text", &colors.cursorText},
      {"selection-background", &colors.selectionBackground},
      {"selection-foreground", &colors.selectionForeground},
  }};
  std::string text;
  // Two upper-case digits a channel, padded with a zero: {0, 43, 54} becomes "#002B36".
  const auto hex = [](const Rgb& c) { return fmt::format("#{:02X}{:02X}{:02X}", c.red, c.green, c.blue); };
  for (const auto& [key, colour] : named) {
    if (*colour) text += fmt::format("{} = {}\n", key, hex(**colour));
  }
  for (std::size_t index = 0; index < colors.palette.size(); ++index) {
    if (colors.palette[index]) text += fmt::format("palette = {}={}\n", index, hex(*colors.palette[index]));
  }
  if (text.empty()) return std::nullopt;
  return text;
}

// iTerm2 presets: each colour a dictionary of component fractions.

using PlistPtr = std::unique_ptr<void, decltype(&plist_free)>;

// A component that is whole may be stored as an integer instead of a real, so both node types
// count. A null node, which a missing key gives, is none like any other type.
std::optional<double> plistNumber(plist_t node) {
  if (node == nullptr) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return value;
    }
    case PLIST_UINT: {
      std::uint64_t value = 0;
      plist_get_uint_val(node, &value);
      return static_cast<double>(value);
    }
    default: return std::nullopt;
  }
}

// The clamp comes before the narrowing, since a fraction outside 0 to 1 would not fit the byte.
// Halves round away from zero: 0.5 * 255 = 127.5 gives 128, written as 80 in hex.
std::uint8_t byteOf(double fraction) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255));
}

// A colour needs its three components; with one missing it is dropped whole, not filled in with
// zero.
std::optional<Rgb> plistColor(plist_t dictionary, const std::string& key) {
  const plist_t colour = plist_dict_get_item(dictionary, key.c_str());
  if (colour == nullptr || plist_get_node_type(colour) != PLIST_DICT) return std::nullopt;
  const auto red = plistNumber(plist_dict_get_item(colour, "Red Component"));
  const auto green = plistNumber(plist_dict_get_item(colour, "Green Component"));
  const auto blue = plistNumber(plist_dict_get_item(colour, "Blue Component"));
  if (!red || !green || !blue) return std::nullopt;
  return Rgb{byteOf(*red), byteOf(*green), byteOf(*blue)};
}

// Alacritty schemes: "#rrggbb" or "0xrrggbb" texts under colors.*.

constexpr std::array<const char*, 8> ansi_names = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};

// Takes exactly six hex digits after an optional prefix: "0xcc6666" gives {204, 102, 102}. The
// prefix is cut off first because from_chars does not accept one in base 16. A short form such as
// "#fff" fails the length test, and "#12345g" fails because reading stops before the end.
std::optional<Rgb> hexColor(std::string_view text) {
  if (text.starts_with('#')) {
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
  }
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.size() != 6 || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
             static_cast<std::uint8_t>(value)};
}

// Reads "colors.<table>.<key>" through `lookup`, which answers the text or none.
template <class Lookup>
ThemeColors alacrittyColors(const Lookup& lookup) {
  // Cursor text and the selection colours are not looked up, so they stay empty for these schemes.
  ThemeColors colors;
  const auto colour = [&](const char* table, const char* key) -> std::optional<Rgb> {
    const std::optional<std::string> text = lookup(table, key);
    return text ? hexColor(*text) : std::nullopt;
  };
  colors.background = colour("primary", "background");
  colors.foreground = colour("primary", "foreground");
  colors.cursor = colour("cursor", "cursor");
  for (std::size_t index = 0; index < ansi_names.size(); ++index) {
    colors.palette[index] = colour("normal", ansi_names[index]);
    // The bright colours are the upper half of the palette: "white" is at index 7 here, so its
    // bright form goes to 15.
    colors.palette[index + 8] = colour("bright", ansi_names[index]);
  }
  return colors;
}

// Text that is no TOML makes the parser throw; turning that into none lets convertAlacrittyTheme
// go on to YAML.
std::optional<ThemeColors> tomlColors(std::string_view text) {
  try {
    std::istringstream stream{std::string(text)};
    const toml::value document = toml::parse(stream, "scheme.toml");
    return alacrittyColors([&](const char* table, const char* key) -> std::optional<std::string> {
      // A missing table or key gives the empty default value, which is no string and so reads as
      // none. An unquoted 0x1d1f21 is a TOML integer and is passed over too.
      const toml::value found = toml::find_or(document, "colors", table, key, toml::value());
      if (!found.is_string()) return std::nullopt;
      return found.as_string().str;
    });
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<ThemeColors> yamlColors(std::string_view text) {
  try {
    const YAML::Node document = YAML::Load(std::string(text));
    return alacrittyColors([&](const char* table, const char* key) -> std::optional<std::string> {
      // A missing key gives an invalid node, which throws when asked more
      // than whether it is there.
      if (!document.IsMap()) return std::nullopt;
      // Each level is checked to be a map before it is indexed, so a group of another shape costs
      // its own colours and not the rest of the scheme.
      const YAML::Node colors = document["colors"];
      if (!colors || !colors.IsMap()) return std::nullopt;
      const YAML::Node group = colors[table];
      if (!group || !group.IsMap()) return std::nullopt;
      const YAML::Node found = group[key];
      if (!found || !found.IsScalar()) return std::nullopt;
      return found.as<std::string>();
    });
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Tests the first eight palette entries, the normal colours. A scheme with bright colours alone
// does not pass.
bool hasBackgroundOrNormal(const ThemeColors& colors) {
  return colors.background || std::any_of(colors.palette.begin(), colors.palette.begin() + 8,
                                          [](const auto& colour) { return colour.has_value(); });
}

}  // namespace

std::optional<std::string> convertITermColorsTheme(std::span<const std::uint8_t> bytes) {
  plist_t root = nullptr;
  plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &root);
  // Owns the parsed tree from here on, so each return below frees it; a null root is never passed
  // to plist_free.
  const PlistPtr owned(root, &plist_free);
  if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
  // One of the two keys is enough to take the list for a preset. This asks for presence alone; if
  // no colour then reads, themeText still answers none.
  if (plist_dict_get_item(root, "Background Color") == nullptr && plist_dict_get_item(root, "Ansi 0 Color") == nullptr) {
    return std::nullopt;
  }
  ThemeColors colors;
  colors.background = plistColor(root, "Background Color");
  colors.foreground = plistColor(root, "Foreground Color");
  colors.cursor = plistColor(root, "Cursor Color");
  colors.cursorText = plistColor(root, "Cursor Text Color");
  colors.selectionBackground = plistColor(root, "Selection Color");
  colors.selectionForeground = plistColor(root, "Selected Text Color");
  for (std::size_t index = 0; index < colors.palette.size(); ++index) {
    colors.palette[index] = plistColor(root, fmt::format("Ansi {} Color", index));
  }
  return themeText(colors);
}

std::optional<std::string> convertAlacrittyTheme(std::string_view text) {
  // YAML is tried both when the TOML parse fails and when it succeeds without a usable colour. The
  // second test then covers whichever result is left.
  std::optional<ThemeColors> colors = tomlColors(text);
  if (!colors || !hasBackgroundOrNormal(*colors)) colors = yamlColors(text);
  if (!colors || !hasBackgroundOrNormal(*colors)) return std::nullopt;
  return themeText(*colors);
}

}  // namespace vorlix
