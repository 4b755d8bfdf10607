/*
 * Turns a key binding's trigger into the shortcut a menu can show. An action is looked up in the
 * configuration, the trigger found there is read by its tag as a physical key or a character, and
 * the key is joined with the translated modifiers. A trigger without a menu key gives none, and
 * the text form turns that into an empty string.
 */
#include "bridge/TriggerShortcut.h"

#include <array>
#include <string>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "bridge/Input.h"

namespace vorlix {

namespace {

using KeyEquivalentMaker = KeyEquivalent (*)();

// Pointers to the makers stand here, so a key equivalent is built only for the row that matches. A
// row added here needs the array's count raised too.
constexpr std::array<std::pair<nimbrel_input_key_e, KeyEquivalentMaker>, 14> namedPhysicalKeys = {{
    {NIMBREL_KEY_ARROW_UP, &KeyEquivalent::upArrow},
    {NIMBREL_KEY_ARROW_DOWN, &KeyEquivalent::downArrow},
    {NIMBREL_KEY_ARROW_LEFT, &KeyEquivalent::leftArrow},
    {NIMBREL_KEY_ARROW_RIGHT, &KeyEquivalent::rightArrow},
    {NIMBREL_KEY_HOME, &KeyEquivalent::home},
    {NIMBREL_KEY_END, &KeyEquivalent::end},
    {NIMBREL_KEY_DELETE_, &KeyEquivalent::forwardDelete},
    {NIMBREL_KEY_PAGE_UP, &KeyEquivalent::pageUp},
    {NIMBREL_KEY_PAGE_DOWN, &KeyEquivalent::pageDown},
    {NIMBREL_KEY_ESCAPE, &KeyEquivalent::escape},
    {NIMBREL_KEY_ENTER, &KeyEquivalent::returnKey},
    {NIMBREL_KEY_TAB, &KeyEquivalent::tab},
    {NIMBREL_KEY_BACKSPACE, &KeyEquivalent::deleteKey},
    {NIMBREL_KEY_SPACE, &KeyEquivalent::space},
}};

std::optional<KeyEquivalent> physicalKeyEquivalent(std::uint32_t key) {
  for (const auto& [physical, make] : namedPhysicalKeys) {
    if (key == static_cast<std::uint32_t>(physical)) return make();
  }
  // Relies on the function keys having consecutive values: F11 is ten past F1, which gives 10 + 1
  // = 11.
  if (key >= NIMBREL_KEY_F1 && key <= NIMBREL_KEY_F25) return KeyEquivalent::functionKey(int(key - NIMBREL_KEY_F1) + 1);
  return std::nullopt;
}

// The surrogates 0xD800 to 0xDFFF are halves of UTF-16 pairs and no characters by themselves.
bool isUnicodeScalar(std::uint32_t value) { return value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF); }

// The first code point of the lower-cased character ("İ" lower-cases to two).
std::optional<KeyEquivalent> characterKeyEquivalent(std::uint32_t codepoint) {
  if (!isUnicodeScalar(codepoint)) return std::nullopt;
  // The root locale keeps the result the same for all users; under Turkish rules "I" would become
  // a dotless "ı".
  const icu::UnicodeString lower =
      icu::UnicodeString(static_cast<UChar32>(codepoint)).toLower(icu::Locale::getRoot());
  if (lower.isEmpty()) return std::nullopt;
  std::string first;
  // Read as a whole code point, since a character above 0xFFFF takes two UTF-16 units.
  icu::UnicodeString(lower.char32At(0)).toUTF8String(first);
  return KeyEquivalent(std::move(first));
}

std::optional<KeyEquivalent> keyEquivalentOf(const nimbrel_input_trigger_s& trigger) {
  switch (trigger.tag) {
    case NIMBREL_TRIGGER_PHYSICAL:
      return physicalKeyEquivalent(trigger.key);
    case NIMBREL_TRIGGER_UNICODE:
      return characterKeyEquivalent(trigger.key);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<KeyboardShortcut> keyboardShortcutForTrigger(const nimbrel_input_trigger_s& trigger) {
  std::optional<KeyEquivalent> key = keyEquivalentOf(trigger);
  if (!key) return std::nullopt;
  return KeyboardShortcut{std::move(*key), Input::keyModifiers({static_cast<std::uint32_t>(trigger.mods)})};
}

std::optional<KeyboardShortcut> shortcutForAction(nimbrel_config_t config, std::string_view action) {
  if (config == nullptr) return std::nullopt;
  // A plain binding whose key no menu can carry also falls through to the performable one.
  if (std::optional<KeyboardShortcut> plain =
          keyboardShortcutForTrigger(nimbrel_config_trigger(config, action.data(), action.size()))) {
    return plain;
  }
  return keyboardShortcutForTrigger(nimbrel_config_performable_trigger(config, action.data(), action.size()));
}

std::string shortcutTextForAction(nimbrel_config_t config, std::string_view action) {
  const std::optional<KeyboardShortcut> shortcut = shortcutForAction(config, action);
  return shortcut ? shortcut->symbolString() : std::string();
}

}  // namespace vorlix
