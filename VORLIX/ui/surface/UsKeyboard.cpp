/*
 * Finds which key of the "us" layout types a character by walking the keymap that libxkbcommon
 * compiles, and answers from that table in both directions. The walk happens once, on first use,
 * and layout() keeps the result for the life of the process. usKeysTyping() looks characters up in
 * it directly, while usKeycodeOf() builds a second table from it, keyed by Qt key.
 */
#include "ui/surface/UsKeyboard.h"

#include <xkbcommon/xkbcommon.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <QtCore/QString>
#include <cstdio>
#include <map>
#include <memory>

namespace vorlix::ui {
namespace {

struct Placement {
  unsigned keycode;
  unsigned keysym;
  bool shift;
};

// Every character a key of the "us" layout types, by its first key: the
// main rows come before the keypad and the keys of other keyboards, and a
// key's plain level before its shifted one.
std::map<char32_t, Placement> usLayout() {
  std::map<char32_t, Placement> placements;
  const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                           xkb_context_unref);
  // A failure here or in the keymap leaves the table empty: every character is then refused and
  // every Qt key has keycode 0.
  if (!context) return placements;
  // The fields are rules, model, layout, variant and options; a null one takes the library's
  // default.
  const xkb_rule_names names{nullptr, nullptr, "us", nullptr, nullptr};
  const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
      xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), xkb_keymap_unref);
  if (!keymap) return placements;
  for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap.get()); key <= xkb_keymap_max_keycode(keymap.get()); ++key) {
    // Level 0 is the key alone and level 1 the key with Shift: keycode 38 gives "a" at the first
    // and "A" at the second.
    for (xkb_level_index_t level = 0; level < 2; ++level) {
      const xkb_keysym_t* syms = nullptr;
      // The call returns the number of keysyms, so a level with none or with several is passed
      // over.
      if (xkb_keymap_key_get_syms_by_level(keymap.get(), key, 0, level, &syms) != 1) continue;
      const char32_t character = xkb_keysym_to_utf32(syms[0]);
      // Keys such as F1 have a keysym but no character and give 0. try_emplace keeps the first key
      // found for a character, which makes the order of the walk matter.
      if (character != 0) placements.try_emplace(character, Placement{key, syms[0], level == 1});
    }
  }
  return placements;
}

// The four named keys type control characters, whose codes are not Qt's key values. For the rest,
// "a" becomes "A", 0x41, which is Qt::Key_A, and "!" stays as it is.
int qtKeyOf(xkb_keysym_t keysym, char32_t character) {
  switch (keysym) {
    case XKB_KEY_Return:
      return Qt::Key_Return;
    case XKB_KEY_Tab:
      return Qt::Key_Tab;
    case XKB_KEY_BackSpace:
      return Qt::Key_Backspace;
    case XKB_KEY_Escape:
      return Qt::Key_Escape;
    default:
      // Qt names a printable key by its upper-case character.
      return QString(QChar(char16_t(character))).toUpper().at(0).unicode();
  }
}

}  // namespace

const std::map<char32_t, Placement>& layout() {
  static const std::map<char32_t, Placement> placements = usLayout();
  return placements;
}

std::expected<std::vector<UsKey>, std::string> usKeysTyping(std::string_view utf8) {
  // In UTF-32 a character outside the basic plane is one element, not two surrogates, so the error
  // can name it whole.
  const std::u32string characters = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toStdU32String();
  std::vector<UsKey> keys;
  for (const char32_t character : characters) {
    const auto found = layout().find(character);
    // One unknown character refuses the whole text; the keys gathered so far are dropped.
    if (found == layout().end()) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", unsigned(character));
      return std::unexpected(std::string("no key of the us layout types ") + name);
    }
    const Placement& place = found->second;
    keys.push_back({place.keycode, place.keysym, place.shift, qtKeyOf(place.keysym, character), character});
  }
  return keys;
}

unsigned usKeycodeOf(int qt_key) {
  static const std::map<int, unsigned> keycodes = [] {
    std::map<int, unsigned> by_key{{Qt::Key_Backtab, 0}};
    // "a" and "A" share a Qt key and a keycode, so it does not matter which of them is entered
    // first.
    for (const auto& [character, place] : layout()) by_key.try_emplace(qtKeyOf(place.keysym, character), place.keycode);
    // Backtab is Shift with the Tab key and takes its keycode.
    by_key[Qt::Key_Backtab] = by_key[Qt::Key_Tab];
    return by_key;
  }();
  const auto found = keycodes.find(qt_key);
  return found != keycodes.end() ? found->second : 0;
}

}  // namespace vorlix::ui
