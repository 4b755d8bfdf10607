// The kitty keyboard protocol: keys as CSI code ; modifiers : event-type u
// (or ~, or a letter final), with alternate keys and associated text as the
// flags ask.

#include <optional>

#include "base/Utf8.h"
#include "input/KeyEncoderParts.h"
#include "input/KeyTables.h"

namespace nimbrel::input::KeyEncoder {

namespace {

// The protocol's modifier bits of all held modifiers.
unsigned kittyModifierBits(Mods mods) noexcept {
  // The field is sent as this sum plus 1: shift and ctrl give 1 + 4 = 5 and are written as 6.
  return (mods.has(Mods::shift) ? 1 : 0) | (mods.has(Mods::alt) ? 2 : 0) | (mods.has(Mods::ctrl) ? 4 : 0) |
         (mods.has(Mods::super) ? 8 : 0) | (mods.has(Mods::caps_lock) ? 64 : 0) |
         (mods.has(Mods::num_lock) ? 128 : 0);
}

// 0 in either member means there is nothing to report.
struct Alternates {
  std::uint32_t shifted = 0;
  std::uint32_t base = 0;
};

// On a Cyrillic layout the C key has code 1089. With shift held and the text U+0421, shifted is
// 1057 and base is the U.S. character 99, so the key field reads 1089:1057:99.
Alternates alternates(const KeyEvent& event, std::uint32_t code) {
  Alternates found;
  const std::uint32_t us = KeyTables::usLayoutCodepoint(event.key);
  if (event.text.empty()) {
    if (us != code) found.base = us;
    return found;
  }
  // Valid, non-empty text has a first code point, which the dereference below relies on.
  if (!unicode::isValidUtf8(event.text)) return found;
  std::string_view rest = event.text;
  const char32_t first = *unicode::takeCodepoint(rest);
  if (first != code && event.mods.has(Mods::shift)) found.shifted = first;
  // The base is given only for a text of one code point, and not when it would repeat that one.
  if (us != code && us != first && rest.empty()) found.base = us;
  return found;
}

// The text's code points, each but control characters, the first after
// `first_separator` and the others after a colon.
Result<void> writeTextField(Writer& out, std::string_view text, std::string_view first_separator) {
  bool first = true;
  while (const std::optional<char32_t> codepoint = unicode::takeCodepoint(text)) {
    // Skipping leaves first set, so the separator goes before the first code point really written;
    // a text of control characters alone writes nothing.
    if (isControl(*codepoint)) continue;
    TRY(out.write(first ? first_separator : ":"));
    TRY(writeDecimal(out, std::uint32_t(*codepoint)));
    first = false;
  }
  return {};
}

bool hasNoControl(std::string_view text) {
  while (const std::optional<char32_t> codepoint = unicode::takeCodepoint(text)) {
    if (isControl(*codepoint)) return false;
  }
  return true;
}

}  // namespace

Result<void> encodeKitty(Writer& out, const KeyEvent& event, const Options& options) noexcept {
  const std::uint8_t flags = options.kitty_flags;
  const bool report_all_keys = (flags & report_all) != 0;
  const bool release = event.action == KeyAction::release;
  const Key key = event.key;
  const bool legacy_key = key == Key::enter || key == Key::backspace || key == Key::tab;

  // Releases are silent unless asked for, and those of enter, backspace and tab also need
  // report_all.
  if (release && ((flags & report_events) == 0 || (!report_all_keys && legacy_key))) return {};

  std::optional<KeyTables::KittyKey> entry = KeyTables::kittyKey(key);
  // A key missing from the table can still be reported by its unshifted character.
  if (!entry && event.unshifted_codepoint != 0) entry = KeyTables::KittyKey{event.unshifted_codepoint, 'u', false};

  // During composition only modifier keys are reported.
  if (event.composing && !(entry && entry->modifier)) return {};

  // Text other than a lone control byte is not the key's own: enter passes it on as it is,
  // backspace drops it.
  if (!event.text.empty() && !isOneControlByte(event.text)) {
    if (key == Key::backspace) return {};
    if (key == Key::enter) return out.write(event.text);
  }

  // With no modifier that counts for bindings, keys keep their plain bytes. Releases of the three
  // keys below have already returned above; a release of a text key falls through to the CSI form.
  if (!report_all_keys && bindingMods(effectiveMods(event)).bits == 0) {
    if (key == Key::backspace) return out.write("\x7f");
    if (key == Key::tab) return out.write("\t");
    if (key == Key::enter) return out.write("\r");
    if (!release && !event.text.empty() && unicode::isValidUtf8(event.text) && hasNoControl(event.text)) {
      return out.write(event.text);
    }
  }

  if (!entry) return out.write(event.text);
  if (entry->modifier && !report_all_keys) return {};

  const unsigned bits = kittyModifierBits(event.mods);
  // 0 stands for no event field; otherwise press is 1, repeat 2 and release 3.
  unsigned event_type = 0;
  if ((flags & report_events) != 0) event_type = release ? 3 : event.action == KeyAction::repeat ? 2 : 1;

  const char final[2] = {entry->final, '\0'};
  TRY(out.write(csi));
  // Letter finals carry neither alternates nor text. With ctrl held, a press and final A the
  // result is CSI 1;5:1A; with no modifiers and no event type it is just CSI A.
  if (entry->final != 'u' && entry->final != '~') {
    if (event_type != 0 || bits != 0) {
      TRY(out.write("1;"));
      TRY(writeDecimal(out, bits + 1));
      if (event_type != 0) {
        TRY(out.write(":"));
        TRY(writeDecimal(out, event_type));
      }
    }
    return out.write(final);
  }

  TRY(writeDecimal(out, entry->code));
  // Codes of control characters, such as 27 or 127, get no alternates.
  if ((flags & report_alternates) != 0 && entry->code >= 0x20 && entry->code != 0x7F) {
    const Alternates alternate = alternates(event, entry->code);
    if (alternate.shifted != 0) {
      TRY(out.write(":"));
      TRY(writeDecimal(out, alternate.shifted));
    }
    if (alternate.base != 0) {
      // The doubled colon keeps the shifted place empty, so the base stays third.
      TRY(out.write(alternate.shifted != 0 ? ":" : "::"));
      TRY(writeDecimal(out, alternate.base));
    }
  }

  bool modifier_field = false;
  // A press is the default and is left out here, unlike in the letter form above.
  if (event_type == 2 || event_type == 3) {
    TRY(out.write(";"));
    TRY(writeDecimal(out, bits + 1));
    TRY(out.write(":"));
    TRY(writeDecimal(out, event_type));
    modifier_field = true;
  } else if (bits != 0) {
    TRY(out.write(";"));
    TRY(writeDecimal(out, bits + 1));
    modifier_field = true;
  }

  // Text is withheld when ctrl, super or an option key acting as alt is held, since the key then
  // does not type it.
  const bool associated = (flags & report_associated) != 0 && !release && !event.mods.has(Mods::ctrl) &&
                          !event.mods.has(Mods::super) &&
                          !(event.mods.has(Mods::alt) && optionIsAlt(options.option_as_alt, event.mods));
  // The text must be the third field, so without modifiers the second is left empty: a plain a
  // gives CSI 97;;97u.
  if (associated) TRY(writeTextField(out, event.text, modifier_field ? ";" : ";;"));
  return out.write(final);
}

}  // namespace nimbrel::input::KeyEncoder
