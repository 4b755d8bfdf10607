// Writing configuration values back as entry lines that loading reads as the
// same values.

#include "config/ConfigFormat.h"

#include <array>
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

// One entry line whose value `write_value` writes straight to `out`.
template <class WriteValue>
Result<void> writeEntry(Writer& out, std::string_view key, WriteValue write_value) {
  EdgeWriter edges;
  TRY(write_value(edges));
  const std::string_view quote = fileReaderChanges(edges) ? "\"" : "";
  TRY(out.write(key));
  TRY(out.write(" = "));
  TRY(out.write(quote));
  TRY(write_value(out));
  TRY(out.write(quote));
  return out.write("\n");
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

template <class T, class... Types>
constexpr bool is_one_of = (std::same_as<T, Types> || ...);

// The bytes in which a value's text is composed before its line is written;
// a text that does not fit is OutOfMemory. Zero: written straight through,
// as the forms without a fixed size are, and the environment's variables,
// whose values (PATH) are often longer than any fixed size.
template <class T>
constexpr std::size_t composingCapacity() {
  if constexpr (is_one_of<T, Duration, KeyRemapSet::Mapping>) {
    return 64;
  } else if constexpr (is_one_of<T, Color, TerminalColor, BoldColor, PaletteEntry, FontVariation, WindowPadding>) {
    return 128;
  } else if constexpr (is_one_of<T, FontCodepointMap::Entry, ClipboardCodepointMap::Entry, MetricModifier, ColorList>) {
    return 1024;
  } else if constexpr (std::same_as<T, Path>) {
    // "?" and 1024 bytes of path, and the two quotes that keep it reading back.
    return 1025 + 2;
  } else if constexpr (is_one_of<T, Theme, MouseScrollMultiplier, Command, Input, QuickTerminalSize>) {
    return 4096;
  } else {
    return 0;
  }
}

// Word characters longer than this are cut to the characters that fit.
constexpr std::size_t word_chars_capacity = 4096;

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

// One entry line holding the value.
template <class T>
Result<void> formatLine(Writer& out, std::string_view key, const T& value) {
  constexpr std::size_t capacity = composingCapacity<T>();
  if constexpr (capacity == 0) {
    return writeEntry(out, key, [&](Writer& to) { return writeValue(to, value); });
  } else {
    std::array<char, capacity> buffer;
    input::SpanWriter composed(buffer);
    TRY(writeValue(composed, value));
    return formatEntry(key, composed.written(), out);
  }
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

Result<void> formatWordChars(Writer& out, std::string_view key, const SelectionWordChars& chars) {
  std::array<char, word_chars_capacity> buffer;
  input::SpanWriter composed(buffer);
  // The composing buffer only ever fails when it is full, and each
  // character is written whole: what fits is the text to write.
  static_cast<void>(chars.format(composed));
  return formatEntry(key, composed.written(), out);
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
  } else if constexpr (std::same_as<T, SelectionWordChars>) {
    return formatWordChars(out, key, value);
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

Result<void> formatEntry(std::string_view key, std::string_view value, Writer& out) noexcept {
  return writeEntry(out, key, [&](Writer& to) { return to.write(value); });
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
