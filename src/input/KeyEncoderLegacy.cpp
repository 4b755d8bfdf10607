// The legacy encoding: xterm's function-key sequences, C0 control
// characters, the ESC prefix for alt, modifyOtherKeys state 2 and CSI u for
// ctrl with characters that have no control character.

#include <array>
#include <charconv>
#include <optional>

#include "base/Utf8.h"
#include "input/KeyEncoderParts.h"
#include "input/KeyTables.h"

namespace nimbrel::input::KeyEncoder {

namespace {

using KeyTables::LegacyForm;

// xterm's modifier parameter: 1 + shift 1, alt 2, ctrl 4, super 8.
unsigned xtermModifier(Mods mods) noexcept {
  return 1 + (mods.has(Mods::shift) ? 1 : 0) + (mods.has(Mods::alt) ? 2 : 0) + (mods.has(Mods::ctrl) ? 4 : 0) +
         (mods.has(Mods::super) ? 8 : 0);
}

// A function key's sequence, made before it is known to be sent. It holds
// its bytes itself, so it is copied freely.
class Sequence {
 public:
  Sequence& text(std::string_view bytes) {
    for (const char byte : bytes) put(byte);
    return *this;
  }
  Sequence& number(unsigned value) {
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return text({digits, std::size_t(end - digits)});
  }
  std::string_view bytes() const { return {bytes_.data(), length_}; }

 private:
  // The longest sequence, CSI 27 ; 16 ; 127 ~, has 13 bytes.
  void put(char byte) {
    if (length_ < bytes_.size()) bytes_[length_++] = byte;
  }

  std::array<char, 16> bytes_{};
  std::size_t length_ = 0;
};

// CSI 27 ; m ; c ~, modifyOtherKeys' form of a modified character.
std::optional<Sequence> otherKey(unsigned modifier, unsigned character) {
  Sequence sequence;
  sequence.text(csi).number(27).text(";").number(modifier).text(";").number(character).text("~");
  return sequence;
}

std::optional<Sequence> literal(std::string_view bytes) {
  Sequence sequence;
  sequence.text(bytes);
  return sequence;
}

std::optional<Sequence> backspaceSequence(Mods mods, const Options& options) {
  const bool ctrl = mods.has(Mods::ctrl);
  const bool alt = mods.has(Mods::alt);
  const std::string_view del = "\x7f", bs = "\x08";
  if (mods.bits == 0) return literal(options.backarrow ? bs : del);
  if (mods.bits == Mods::ctrl) return literal(options.backarrow ? del : bs);
  if (options.modify_other_keys_state_2) return otherKey(xtermModifier(mods), 127);
  if (mods.bits == (Mods::shift | Mods::alt | Mods::ctrl)) return literal(options.backarrow ? bs : del);
  Sequence sequence;
  if (alt) sequence.text("\x1b");
  sequence.text(ctrl ? bs : del);
  return sequence;
}

// The sequence of the key's row in the function-key table, for the binding
// modifiers `mods`; none when no row matches.
std::optional<Sequence> functionKeySequence(Key key, Mods mods, const Options& options) {
  const bool modified = mods.bits != 0;
  const unsigned m = xtermModifier(mods);
  const bool mok = options.modify_other_keys_state_2;
  switch (key) {
    case Key::enter:
      if (mods.bits == Mods::alt && !mok) return literal("\x1b\r");
      return modified ? otherKey(m, 13) : literal("\r");
    case Key::tab:
      if (mods.bits == Mods::shift && !mok) return literal("\x1b[Z");
      if (mods.bits == Mods::alt && !mok) return literal("\x1b\t");
      return modified ? otherKey(m, 9) : literal("\t");
    case Key::escape:
      if (mods.bits == Mods::alt) return literal("\x1b\x1b");
      return modified ? otherKey(m, 27) : literal("\x1b");
    case Key::backspace:
      return backspaceSequence(mods, options);
    default:
      break;
  }
  const std::optional<KeyTables::LegacyKey> row = KeyTables::legacyKey(key);
  if (!row) return std::nullopt;
  const bool keypad_application = options.keypad_key_application && !options.ignore_keypad_with_numlock;
  const char final[2] = {row->final, '\0'};
  Sequence sequence;
  switch (row->form) {
    case LegacyForm::cursor:
      if (modified) return sequence.text(csi).text("1;").number(m).text(final), sequence;
      return sequence.text(options.cursor_key_application ? ss3 : csi).text(final), sequence;
    case LegacyForm::tilde:
      if (modified) return sequence.text(csi).number(row->number).text(";").number(m).text("~"), sequence;
      return sequence.text(csi).number(row->number).text("~"), sequence;
    case LegacyForm::ss3:
      if (modified) return sequence.text(csi).text("1;").number(m).text(final), sequence;
      return sequence.text(ss3).text(final), sequence;
    case LegacyForm::ss3_tilde:
      if (modified) return sequence.text(csi).number(row->number).text(";").number(m).text("~"), sequence;
      return sequence.text(ss3).text(final), sequence;
    case LegacyForm::keypad:
    case LegacyForm::keypad_enter:
      if (keypad_application) {
        sequence.text(ss3);
        if (modified) sequence.number(m);
        return sequence.text(final), sequence;
      }
      if (row->form == LegacyForm::keypad_enter) return literal("\r");
      return std::nullopt;
  }
  return std::nullopt;
}

// Ctrl with a character: its control byte, when the key makes one.
std::optional<std::uint8_t> controlCharacter(const KeyEvent& event) {
  const Mods mods = event.mods;
  const std::uint16_t held = mods.bits & (Mods::shift | Mods::ctrl | Mods::super);
  std::uint32_t character;
  if (event.text.size() == 1) {
    character = std::uint8_t(event.text[0]);
  } else if (const std::uint32_t us = KeyTables::usLayoutCodepoint(event.key); held == Mods::ctrl && us != 0) {
    character = us;
  } else {
    return std::nullopt;
  }
  const bool uppercase = character >= 0x40 && character <= 0x5A;
  const bool accepted = !uppercase && mods.has(Mods::shift)
                            ? (mods.bits & (Mods::ctrl | Mods::super)) == Mods::ctrl
                            : held == Mods::ctrl;
  if (!accepted) return std::nullopt;
  if (character >= 0x41 && character <= 0x5A && event.unshifted_codepoint >= 1 && event.unshifted_codepoint <= 255) {
    character = event.unshifted_codepoint;
  }
  return KeyTables::controlByte(character);
}

// ESC and the byte of a one-byte text, or ESC and the unshifted code
// point; nothing written when neither applies.
Result<bool> writeAltPrefixed(Writer& out, const KeyEvent& event, const Options& options, Mods effective) {
  if (!effective.has(Mods::alt) || !options.alt_esc_prefix || !optionIsAlt(options.option_as_alt, event.mods)) {
    return false;
  }
  if (event.text.size() == 1) {
    TRY(out.write("\x1b"));
    TRY(out.write(event.text));
    return true;
  }
  const std::uint32_t codepoint = event.unshifted_codepoint;
  if (codepoint < 1 || codepoint > 255) return false;
  TRY(out.write("\x1b"));
  // As UTF-8: a lone byte above 0x7F is no character to a UTF-8 program.
  TRY(unicode::writeCodepoint(out, char32_t(codepoint)));
  return true;
}

}  // namespace

Result<void> encodeLegacy(Writer& out, const KeyEvent& event, const Options& options) noexcept {
  if (event.action == KeyAction::release || event.composing) return {};

  if (const std::optional<Sequence> sequence = functionKeySequence(event.key, bindingMods(event.mods), options)) {
    const bool text_decides = event.key == Key::backspace || event.key == Key::enter || event.key == Key::escape;
    if (event.text.empty() || !text_decides || isOneControlByte(event.text)) return out.write(sequence->bytes());
    // A text the platform made from backspace is not sent; enter and escape
    // with such a text are sent as that text.
    if (event.key == Key::backspace) return {};
  }

  const Mods effective = effectiveMods(event);

  if (event.mods.has(Mods::ctrl)) {
    if (const std::optional<std::uint8_t> byte = controlCharacter(event)) {
      if (effective.has(Mods::alt)) TRY(out.write("\x1b"));
      const char control = char(*byte);
      return out.write({&control, 1});
    }
  }

  if (event.text.empty()) {
    TRY(writeAltPrefixed(out, event, options, effective));
    return {};
  }

  const std::optional<char32_t> only = unicode::onlyCodepoint(event.text);
  if (options.modify_other_keys_state_2 && only) {
    Mods mods = bindingMods(event.mods);
    if (!optionIsAlt(options.option_as_alt, event.mods)) mods.bits &= std::uint16_t(~Mods::alt);
    const char32_t c = *only;
    if (mods.bits != 0 && ((c >= 64 && c <= 127) || mods.bits != Mods::shift || c == 0x20)) {
      return out.write(otherKey(xtermModifier(mods), unsigned(c))->bytes());
    }
  }

  if (event.mods.has(Mods::ctrl) && only) {
    char32_t c = *only;
    if (c >= 0x41 && c <= 0x5A && event.mods.has(Mods::shift)) c += 0x20;
    Mods value{std::uint16_t(event.mods.bits & (Mods::shift | Mods::alt | Mods::ctrl))};
    if (c != event.unshifted_codepoint) value.bits &= std::uint16_t(~Mods::shift);
    TRY(out.write(csi));
    TRY(writeDecimal(out, std::uint32_t(c)));
    TRY(out.write(";"));
    TRY(writeDecimal(out, xtermModifier(value)));
    return out.write("u");
  }

  if (TRY(writeAltPrefixed(out, event, options, effective))) return {};
  if (event.mods.has(Mods::super)) return {};
  return out.write(event.text);
}

}  // namespace nimbrel::input::KeyEncoder
