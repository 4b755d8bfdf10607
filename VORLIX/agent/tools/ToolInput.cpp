#include "agent/tools/ToolInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/TextCase.h"
#include "base/TrimmedText.h"

namespace vorlix {
namespace {

using Input::Key;
using Input::Mods;

const nlohmann::json* member(const nlohmann::json& input, std::string_view key) {
  if (!input.is_object()) return nullptr;
  const auto found = input.find(key);
  return found == input.end() ? nullptr : &*found;
}

constexpr std::array<std::pair<std::string_view, std::uint32_t>, 10> modifier_names{{
    {"ctrl", Mods::ctrl},
    {"control", Mods::ctrl},
    {"alt", Mods::alt},
    {"option", Mods::alt},
    {"opt", Mods::alt},
    {"meta", Mods::alt},
    {"shift", Mods::shift},
    {"super", Mods::super},
    {"cmd", Mods::super},
    {"command", Mods::super},
}};

// Grouped by the key they name.
constexpr std::array<std::pair<std::string_view, Key>, 30> key_aliases{{
    {"esc", Key::escape}, {"escape", Key::escape},
    {"return", Key::enter}, {"cr", Key::enter}, {"newline", Key::enter}, {"enter", Key::enter},
    {"up", Key::arrowUp}, {"arrowup", Key::arrowUp},
    {"down", Key::arrowDown}, {"arrowdown", Key::arrowDown},
    {"left", Key::arrowLeft}, {"arrowleft", Key::arrowLeft},
    {"right", Key::arrowRight}, {"arrowright", Key::arrowRight},
    {"bs", Key::backspace}, {"backspace", Key::backspace},
    {"del", Key::delete_}, {"delete", Key::delete_},
    {"ins", Key::insert}, {"insert", Key::insert},
    {"pgup", Key::pageUp}, {"pageup", Key::pageUp},
    {"pgdn", Key::pageDown}, {"pagedown", Key::pageDown},
    {"spc", Key::space}, {"space", Key::space},
    {"home", Key::home}, {"end", Key::end}, {"tab", Key::tab}, {"-", Key::minus},
}};

constexpr std::array<std::pair<Key, std::string_view>, 12> punctuation_text{{
    {Key::backquote, "`"},
    {Key::backslash, "\\"},
    {Key::bracketLeft, "["},
    {Key::bracketRight, "]"},
    {Key::comma, ","},
    {Key::equal, "="},
    {Key::minus, "-"},
    {Key::period, "."},
    {Key::quote, "'"},
    {Key::semicolon, ";"},
    {Key::slash, "/"},
    {Key::space, " "},
}};

constexpr std::array<std::pair<std::uint32_t, std::string_view>, 4> modifier_words{{
    {Mods::ctrl, "ctrl"},
    {Mods::alt, "alt"},
    {Mods::shift, "shift"},
    {Mods::super, "super"},
}};

std::optional<std::uint32_t> modifierBits(std::string_view name) {
  const std::string word = lowercased(trimmedNonEmpty(name).value_or(""));
  for (const auto& [known, bits] : modifier_names) {
    if (known == word) return bits;
  }
  return std::nullopt;
}

std::optional<Key> keyNamed(std::string_view name) {
  const std::string lower = lowercased(name);
  for (const auto& [alias, key] : key_aliases) {
    if (alias == lower) return key;
  }
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') {
    return static_cast<Key>(static_cast<int>(Key::digit0) + (lower[0] - '0'));
  }
  if (const std::optional<Key> exact = Input::indexForName(name)) return exact;
  return Input::indexForName(lower);
}

bool isSeparator(char c) { return c == '+' || c == '-'; }

// Adds the modifiers that `names`, separated by "+" or "-", name; false
// when one of them is none.
bool addModifiers(std::string_view names, Mods& mods) {
  std::size_t start = 0;
  for (std::size_t at = 0; at <= names.size(); ++at) {
    if (at < names.size() && !isSeparator(names[at])) continue;
    const std::optional<std::uint32_t> bits = modifierBits(names.substr(start, at - start));
    if (!bits) return false;
    mods.rawValue |= *bits;
    start = at + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> toolInputString(const nlohmann::json& input, std::string_view key) {
  const nlohmann::json* const value = member(input, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return trimmedNonEmpty(value->get_ref<const std::string&>());
}

std::optional<std::int64_t> toolInputInt(const nlohmann::json& input, std::string_view key) {
  const nlohmann::json* const value = member(input, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_number_unsigned()) {
    const auto unsignedValue = value->get<std::uint64_t>();
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(std::min(unsignedValue, largest));
  }
  if (value->is_number_integer()) return value->get<std::int64_t>();
  if (!value->is_number_float()) return std::nullopt;
  const double number = value->get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  // 2^63 is the first double past the range; -2^63 is in it.
  constexpr double limit = 9223372036854775808.0;
  if (number >= limit) return std::numeric_limits<std::int64_t>::max();
  if (number <= -limit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::trunc(number));
}

std::optional<TerminalKeySpec> parseTerminalKeySpec(std::string_view text, std::span<const std::string> modifiers) {
  TerminalKeySpec spec;
  for (const std::string& name : modifiers) {
    const std::optional<std::uint32_t> bits = modifierBits(name);
    if (!bits) return std::nullopt;
    spec.mods.rawValue |= *bits;
  }
  if (text == " ") {
    spec.key = Key::space;
    return spec;
  }
  if (text.size() > 1 && text.starts_with('^')) {
    spec.mods.rawValue |= Mods::ctrl;
    text.remove_prefix(1);
  }
  std::string_view keyPart = text;
  if (text.size() > 1 && std::ranges::any_of(text, isSeparator)) {
    // A separator that ends the text is the key itself: "ctrl+-".
    const std::size_t split = isSeparator(text.back()) ? text.size() - 2 : text.find_last_of("+-");
    keyPart = text.substr(split + 1);
    if (!addModifiers(text.substr(0, split), spec.mods)) return std::nullopt;
  }
  const std::optional<Key> key = keyNamed(keyPart);
  if (!key) return std::nullopt;
  spec.key = *key;
  return spec;
}

std::optional<std::string> keyText(Key key) {
  const auto index = static_cast<int>(key);
  if (key >= Key::a && key <= Key::z) {
    return std::string(1, static_cast<char>('a' + (index - static_cast<int>(Key::a))));
  }
  if (key >= Key::digit0 && key <= Key::digit9) {
    return std::string(1, static_cast<char>('0' + (index - static_cast<int>(Key::digit0))));
  }
  for (const auto& [punctuation, typed] : punctuation_text) {
    if (punctuation == key) return std::string(typed);
  }
  return std::nullopt;
}

std::string keySpecDisplayName(const TerminalKeySpec& spec) {
  std::string name;
  for (const auto& [bits, word] : modifier_words) {
    if (spec.mods.contains(bits)) name.append(word).append("+");
  }
  return name.append(Input::rawName(spec.key));
}

}  // namespace vorlix
