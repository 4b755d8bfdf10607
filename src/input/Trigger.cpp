#include "input/Trigger.h"

#include <array>
#include <optional>

#include "base/Utf8.h"
#include "input/LegacyKeyNames.h"
#include "input/ModifierWords.h"

namespace nimbrel::input::Binding {

namespace {

// The key a part of a trigger names; the first rule that applies decides.
std::optional<Trigger::Key> keyOfPart(std::string_view part) {
  if (part.empty()) return U'+';  // "ctrl++" binds the plus key
  if (const auto key = enumFromName<input::Key>(part)) return *key;
  // A single character is a code point, never a physical key.
  if (const auto codepoint = unicode::onlyCodepoint(part)) return *codepoint;
  if (const auto key = keyFromW3C(part)) return *key;
  if (part == "catch_all") return Trigger::CatchAll{};
  return keyFromLegacyName(part);
}

Result<void> applyPart(Trigger& trigger, std::string_view part) {
  if (const auto bit = modifierOfWord(part)) {
    if (trigger.mods.has(*bit)) return fail(Error::InvalidFormat);
    trigger.mods.set(*bit);
    return {};
  }
  if (trigger.key != Trigger::Key{}) return fail(Error::InvalidFormat);
  const std::optional<Trigger::Key> key = keyOfPart(part);
  if (!key) return fail(Error::InvalidFormat);
  trigger.key = *key;
  return {};
}

// "caps_lock" and "num_lock" name both a modifier and a key; the modifier
// wins when read, so those keys are written in their W3C form ("CapsLock"),
// which reads back as the key.
Result<void> writeKeyName(Writer& out, input::Key key) {
  const std::string_view name = enumName(key);
  if (!modifierOfWord(name)) return out.write(name);
  std::array<char, 32> camel;
  std::size_t length = 0;
  bool word_start = true;
  for (const char c : name) {
    if (c == '_') {
      word_start = true;
      continue;
    }
    camel[length++] = word_start && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    word_start = false;
  }
  return out.write({camel.data(), length});
}

struct ModifierPrefix {
  Mods::Bit bit;
  std::string_view text;
};

constexpr std::array<ModifierPrefix, 4> written_modifiers = {{
    {Mods::super, "super+"},
    {Mods::ctrl, "ctrl+"},
    {Mods::alt, "alt+"},
    {Mods::shift, "shift+"},
}};

}  // namespace

Result<Trigger> Trigger::parse(std::string_view text) noexcept {
  if (text.empty()) return fail(Error::InvalidFormat);
  Trigger trigger;
  std::size_t start = 0;
  for (;;) {
    const std::size_t plus = text.find('+', start);
    TRY(applyPart(trigger, text.substr(start, plus - start)));
    // A "+" that ends the text makes no empty part: "ctrl+" has no key.
    if (plus == std::string_view::npos || plus + 1 == text.size()) return trigger;
    start = plus + 1;
  }
}

Result<void> Trigger::format(Writer& out) const noexcept {
  for (const ModifierPrefix& modifier : written_modifiers) {
    if (mods.has(modifier.bit)) TRY(out.write(modifier.text));
  }
  struct KeyWriter {
    Writer& out;
    Result<void> operator()(input::Key key) const { return writeKeyName(out, key); }
    Result<void> operator()(char32_t codepoint) const { return unicode::writeCodepoint(out, codepoint); }
    Result<void> operator()(CatchAll) const { return out.write("catch_all"); }
  };
  return std::visit(KeyWriter{out}, key);
}

}  // namespace nimbrel::input::Binding
