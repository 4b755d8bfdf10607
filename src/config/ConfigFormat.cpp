// Writing configuration values back as entry lines that loading reads as the
// same values.

#include "config/ConfigFormat.h"

#include <concepts>
#include <ranges>
#include <span>

#include "base/NumberText.h"
#include "config/ValueTraits.h"

namespace nimbrel::config {

namespace {

using input::Writer;

// What a value writes, seen from its edges: enough to tell whether the file
// reader would change it.
class EdgeWriter final : public Writer {
 public:
  Result<void> write(std::string_view bytes) noexcept override {
    if (bytes.empty()) return {};
    if (size == 0) front = bytes.front();
    back = bytes.back();
    size += bytes.size();
    return {};
  }

  std::size_t size = 0;
  char front = 0;
  char back = 0;
};

// The file reader trims spaces and tabs around a value and drops one pair of
// enclosing double quotes; a value it would change that way is written
// inside one more pair, which the reader then takes instead.
bool fileReaderChanges(const EdgeWriter& value) {
  constexpr std::string_view blanks = " \t";
  if (value.size == 0) return false;
  return blanks.contains(value.front) || blanks.contains(value.back) ||
         (value.size >= 2 && value.front == '"' && value.back == '"');
}

// One line of the palette: "index=colour".
struct PaletteEntry {
  std::size_t index;
  Color color;

  Result<void> format(Writer& out) const noexcept {
    TRY(input::writeDecimal(out, index));
    TRY(out.write("="));
    return color.format(out);
  }
};

// The value's text: scalars by their kind, the value types by their format.
template <class T>
Result<void> writeValue(Writer& out, const T& value) {
  if constexpr (std::same_as<T, bool>) {
    return out.write(value ? "true" : "false");
  } else if constexpr (std::integral<T>) {
    return input::writeDecimal(out, value);
  } else if constexpr (std::floating_point<T>) {
    return input::writeShortestFloat(out, value);
  } else if constexpr (input::NamedEnum<T>) {
    return out.write(input::enumName(value));
  } else if constexpr (std::same_as<T, Text>) {
    return out.write(value);
  } else if constexpr (std::same_as<T, Duration>) {
    // An empty value would read back as the default.
    if (value.nanoseconds == 0) return out.write("0");
    return value.format(out);
  } else {
    return value.format(out);
  }
}

// One entry line holding the value, written straight through: a value of
// any length is written whole.
template <class T>
Result<void> formatLine(Writer& out, std::string_view key, const T& value) {
  return formatEntry(key, [&](Writer& to) { return writeValue(to, value); }, out);
}

Result<void> formatEmptyEntry(Writer& out, std::string_view key) { return formatEntry(key, "", out); }

// The values written one entry line each, in order.
std::span<const Text> elementsOf(const RepeatableString& value) { return value.list.items(); }
template <class T>
std::span<const T> elementsOf(const ArenaArray<T>& value) {
  return value.items();
}
std::span<const FontCodepointMap::Entry> elementsOf(const FontCodepointMap& value) { return value.list.items(); }
std::span<const ClipboardCodepointMap::Entry> elementsOf(const ClipboardCodepointMap& value) {
  return value.list.items();
}
std::span<const EnvironmentMap::Entry> elementsOf(const EnvironmentMap& value) { return value.entries(); }
std::span<const KeyRemapSet::Mapping> elementsOf(const KeyRemapSet& value) { return value.mappings(); }
std::span<const Path> elementsOf(const RepeatablePath& value) { return value.paths(); }

// "clear" first, so that the lines read back as exactly these bindings
// rather than added to the defaults. Without bindings or tables that line is
// all: the empty entry after it would bring the defaults back.
Result<void> formatKeybinds(Writer& out, std::string_view key, const Keybinds& keybinds) {
  TRY(formatEntry(key, "clear", out));
  if (keybinds.set().empty() && keybinds.tables().empty()) return {};
  return keybinds.formatEntry(key, out, Keybinds::TextForm::plain);
}

Result<void> formatPalette(Writer& out, std::string_view key, const Palette& palette) {
  for (std::size_t index = 0; index < palette.colors.size(); ++index) {
    TRY(formatLine(out, key, PaletteEntry{index, palette.colors[index]}));
  }
  return {};
}

template <class T>
Result<void> formatValue(Writer& out, std::string_view key, const T& value) {
  if constexpr (IsOptional<T>::value) {
    if (!value) return formatEmptyEntry(out, key);
    return formatValue(out, key, *value);
  } else if constexpr (requires { elementsOf(value); }) {
    if (elementsOf(value).empty()) return formatEmptyEntry(out, key);
    for (const auto& element : elementsOf(value)) TRY(formatLine(out, key, element));
    return {};
  } else if constexpr (std::same_as<T, Palette>) {
    return formatPalette(out, key, value);
  } else if constexpr (std::same_as<T, QuickTerminalSize>) {
    if (!value.primary) return {};
    return formatLine(out, key, value);
  } else if constexpr (std::same_as<T, RepeatableCommand>) {
    // The key alone empties the list, the default commands too, so that the
    // lines after it read back as exactly these commands.
    TRY(out.write(key));
    TRY(out.write("\n"));
    if (value.commands().empty()) return {};
    return value.format(out);
  } else if constexpr (std::same_as<T, RepeatableLink>) {
    // Links cannot be configured, so there is nothing to read back.
    return {};
  } else if constexpr (std::same_as<T, Keybinds>) {
    return formatKeybinds(out, key, value);
  } else {
    return formatLine(out, key, value);
  }
}

}  // namespace

Result<void> formatEntry(std::string_view key, const ValueText& value, Writer& out) noexcept {
  EdgeWriter edges;
  TRY(value.writeTo(edges));
  const std::string_view quote = fileReaderChanges(edges) ? "\"" : "";
  TRY(out.write(key));
  TRY(out.write(" = "));
  TRY(out.write(quote));
  TRY(value.writeTo(out));
  TRY(out.write(quote));
  return out.write("\n");
}

Result<void> formatEntry(std::string_view key, std::string_view value, Writer& out) noexcept {
  return formatEntry(key, [&](Writer& to) { return to.write(value); }, out);
}

Result<void> formatCommentLine(Writer& out, std::string_view text) noexcept {
  TRY(out.write("# "));
  TRY(out.write(text));
  return out.write("\n");
}

Result<void> formatKey(const Config& config, Key key, Writer& out) noexcept {
  switch (key) {
#define NIMBREL_CONFIG_FORMAT(identifier, ...) \
  case Key::identifier:                        \
    return formatValue(out, keyName(key), config.identifier);
    NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_FORMAT)
#undef NIMBREL_CONFIG_FORMAT
  }
  return {};
}

Result<void> formatConfig(const Config& config, Writer& out) noexcept {
  for (std::size_t key = 0; key < key_count; ++key) TRY(formatKey(config, Key(key), out));
  return {};
}

}  // namespace nimbrel::config
