/*
 * Checks the bytes sent for key events under xterm-style options: function-key sequences, control
 * bytes, alt as an ESC prefix and the CSI 27 form of modified characters. A table holds each event
 * with its options and exact output, and one test runs through it with encoded(), reporting every
 * row that differs. Rows share no state, so their order is free. A second test calls encode() with
 * a writer that is too short and expects its error back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/KeyEncoder.h"
#include "input/TestKeys.h"

namespace nimbrel::input::KeyEncoder {
namespace {

using namespace nimbrel::input::testing;
using enum Key;

// The kitty test has a Row and a rows() in the same named namespace. The unnamed namespace keeps
// them apart; without it, the two definitions would clash when linked into one program.
struct Row {
  // Where the expected bytes come from: "ctlseqs: <section>" (XTerm Control
  // Sequences), or "own" for this encoder's own rules.
  const char* source;
  // Key and text are separate inputs. Ctrl with key_c gives "\x03" from the text "c", and also
  // from an empty text, where controlCharacter falls back to the key's US layout character.
  KeyEvent event;
  // `{}` means the defaults: no application modes, no modifyOtherKeys, and an option key that does
  // not count as alt.
  Options options;
  // An empty string means that nothing may be sent, as for a release or for super with a letter. A
  // literal is read up to its first NUL, so a row expecting a zero byte would need a string built
  // with an explicit length.
  std::string expected;
  // Set where the expected bytes knowingly differ from the source's.
  const char* differs = nullptr;
};

// Switches unmodified arrows, home and end from CSI to SS3. A modified key ignores it, because the
// SS3 form has no place for the parameter: alt+ctrl+left is still CSI 1;7D.
const Options cursor_app{.cursor_key_application = true};
// Turns keypad keys into SS3 sequences, with a modifier's number before the final letter: numpad_5
// is SS3 u, and with ctrl SS3 5u. Setting ignore_keypad_with_numlock as well cancels this, and the
// key sends its text "5".
const Options keypad_app{.keypad_key_application = true};
// Swaps DEL and BS for backspace alone, with ctrl, and with shift+alt+ctrl. Other combinations do
// not look at it, so alt+backspace would stay ESC DEL.
const Options backarrow{.backarrow = true};
// Sends modified characters as CSI 27;m;c~, but only after a control byte has been tried: ctrl+a
// stays "\x01", while ctrl+comma has none and becomes CSI 27;5;44~. Shift alone counts just for
// characters 64 to 127 and space, so "A" (65) is wrapped and "!" (33) is sent as it is.
const Options mok{.modify_other_keys_state_2 = true};
// Both settings are needed for the ESC prefix on text. With alt_esc_prefix alone, alt+b sends a
// plain "b", as one of the rows shows.
const Options alt_escapes{.option_as_alt = OptionAsAlt::true_, .alt_esc_prefix = true};
// Without option_as_alt the encoder drops alt before it builds the sequence, and alt+a sends "a";
// with it, m is 1 + 2 = 3. The ESC of alt+ctrl+a does not depend on alt_esc_prefix, since the
// control-byte branch adds it for any alt that is not consumed.
const Options mok_alt{.option_as_alt = OptionAsAlt::true_, .modify_other_keys_state_2 = true};

// The modifier parameter is 1 plus shift 1, alt 2, ctrl 4 and super 8: ctrl+shift+F4 has 1 + 4 + 1
// = 6, all four together 16. In CSI 99;6u for ctrl+shift+c, the text "C" (67) is lowered to 99,
// and shift stays in the 6 because 99 is the key's unshifted character. Shifted F3 uses the tilde
// form, as CSI 1;2R has the shape of a cursor position report.
const std::vector<Row>& rows() {
  // Keep ESC, CSI and SS3 as literals of their own in new rows. A hex escape takes in all hex
  // digits that follow, so "\x1bb" would be read as one escape and not as ESC and "b"; `ESC "b"`
  // ends it in time.
  static const std::vector<Row> table = {
      // This encoder's own rules.
      {"own", press(key_c, "c", ctrl), {}, "\x03"},
      {"own", press(key_c, "", ctrl), {}, "\x03"},
      {"own", press(key_i, "i", ctrl), {}, CSI "105;5u", "ctlseqs: ctrl+i is TAB"},
      {"own", press(key_m, "m", ctrl), {}, CSI "109;5u", "ctlseqs: ctrl+m is CR"},
      {"own", press(bracket_left, "[", ctrl, '['), {}, CSI "91;5u", "ctlseqs: ctrl+[ is ESC"},
      {"own", press(key_c, "C", ctrl | shift), {}, CSI "99;6u"},
      {"own", press(key_b, "b", alt), alt_escapes, ESC "b"},
      {"own", press(key_b, "b", alt), {.alt_esc_prefix = true}, "b"},
      {"own", press(arrow_up), {}, CSI "A"},
      {"own", press(arrow_up), cursor_app, SS3 "A"},
      {"own", press(arrow_up, "", ctrl), {}, CSI "1;5A"},
      {"own", press(tab, "\t", shift), {}, CSI "Z"},
      {"own", press(key_a, "a", super), {}, ""},
      {"own", press(backspace, "\x7f"), backarrow, "\x08"},
      {"own", press(backspace, "\x7f", ctrl), backarrow, "\x7f"},
      {"own", press(numpad_5, "5"), {}, "5"},
      {"own", press(numpad_5, "5"), keypad_app, SS3 "u"},
      {"own", press(numpad_5, "5"), {.keypad_key_application = true, .ignore_keypad_with_numlock = true}, "5"},
      {"own", press(key_a, "a", ctrl), mok, "\x01"},
      {"own", press(key_a, "a", alt), mok_alt, CSI "27;3;97~"},
      {"own", press(key_a, "A", shift), mok, CSI "27;2;65~"},
      {"own", press(digit_1, "!", shift, '1'), mok, "!"},
      {"own", press(enter, "\r", shift), {}, CSI "27;2;13~", "ctlseqs: CR without modifyOtherKeys"},
      {"own", with(press(key_a, "a"), KeyAction::release), {}, ""},
      {"own", with(press(key_a, "a"), KeyAction::repeat), {}, "a"},
      {"own: composing text waits for the input method", [] {
         KeyEvent event = press(key_a, "a");
         event.composing = true;
         return event;
       }(), {}, ""},
      {"own: a backspace text that is no control byte sends nothing", press(backspace, "x"), {}, ""},
      {"own: enter with text sends the text", press(enter, "ab"), {}, "ab"},
      {"own: alt with no text and an unshifted letter", press(key_x, "", alt, 'x'), alt_escapes, ESC "x"},
      {"own: alt with a non-ASCII unshifted key is sent as UTF-8", press(key_e, "", alt, 0xE9), alt_escapes,
       ESC "\xC3\xA9"},
      {"own: option as alt on the left side only", press(key_b, "b", alt), {.option_as_alt = OptionAsAlt::left,
       .alt_esc_prefix = true}, ESC "b"},
      {"own: option as alt on the left side only",
       press(key_b, "b", alt | Mods::alt_side), {.option_as_alt = OptionAsAlt::left, .alt_esc_prefix = true}, "b"},
      {"own: option as alt on the right side only",
       press(key_b, "b", alt | Mods::alt_side), {.option_as_alt = OptionAsAlt::right, .alt_esc_prefix = true},
       ESC "b"},
      {"own: AltGr text arrives with its modifiers consumed",
       consuming(press(key_q, "@", alt | Mods::alt_side, 'q'), alt | Mods::alt_side), alt_escapes, "@"},
      {"own: ctrl with alt not consumed puts ESC first", press(key_c, "c", ctrl | alt), {}, ESC "\x03"},
      {"own: ctrl+shift with a non-letter", press(minus, "_", ctrl | shift, '-'), {}, "\x1f"},
      {"own: ctrl+shift+enter", press(enter, "\r", ctrl | shift), {}, CSI "27;6;13~"},
      {"own: backspace with shift+alt+ctrl", press(backspace, "\x7f", shift | alt | ctrl), {}, "\x7f"},
      {"own: backspace with alt+ctrl", press(backspace, "\x7f", alt | ctrl), {}, ESC "\x08"},
      {"own: backspace with super+shift", press(backspace, "\x7f", super | shift), {}, "\x7f"},
      {"own: modifyOtherKeys with backspace", press(backspace, "\x7f", shift), mok, CSI "27;2;127~"},
      {"own: modifyOtherKeys drops alt that is not alt", press(key_a, "a", alt), mok, "a"},
      {"own: modifyOtherKeys with shift and space", press(space, " ", shift, ' '), mok, CSI "27;2;32~"},
      {"own: alt+escape", press(escape, "\x1b", alt), {}, ESC ESC},
      {"own: ctrl+escape", press(escape, "\x1b", ctrl), {}, CSI "27;5;27~"},
      {"own: alt+tab", press(tab, "\t", alt), {}, ESC "\t"},
      {"own: ctrl+tab", press(tab, "\t", ctrl), {}, CSI "27;5;9~"},
      {"own: modified keypad key in keypad application mode", press(numpad_5, "5", ctrl), keypad_app, SS3 "5u"},

      // XTerm Control Sequences, "PC-Style Function Keys".
      {"ctlseqs: PC-Style Function Keys", press(f1), {}, SS3 "P"},
      {"ctlseqs: PC-Style Function Keys", press(f2), {}, SS3 "Q"},
      {"ctlseqs: PC-Style Function Keys", press(f3), {}, SS3 "R"},
      {"ctlseqs: PC-Style Function Keys", press(f4), {}, SS3 "S"},
      {"ctlseqs: PC-Style Function Keys", press(f5), {}, CSI "15~"},
      {"ctlseqs: PC-Style Function Keys", press(f6), {}, CSI "17~"},
      {"ctlseqs: PC-Style Function Keys", press(f7), {}, CSI "18~"},
      {"ctlseqs: PC-Style Function Keys", press(f8), {}, CSI "19~"},
      {"ctlseqs: PC-Style Function Keys", press(f9), {}, CSI "20~"},
      {"ctlseqs: PC-Style Function Keys", press(f10), {}, CSI "21~"},
      {"ctlseqs: PC-Style Function Keys", press(f11), {}, CSI "23~"},
      {"ctlseqs: PC-Style Function Keys", press(f12), {}, CSI "24~"},
      {"ctlseqs: PC-Style Function Keys", press(insert), {}, CSI "2~"},
      {"ctlseqs: PC-Style Function Keys", press(delete_), {}, CSI "3~"},
      {"ctlseqs: PC-Style Function Keys", press(page_up), {}, CSI "5~"},
      {"ctlseqs: PC-Style Function Keys", press(page_down), {}, CSI "6~"},
      {"ctlseqs: PC-Style Function Keys", press(home), {}, CSI "H"},
      {"ctlseqs: PC-Style Function Keys", press(end), {}, CSI "F"},
      {"ctlseqs: PC-Style Function Keys", press(home), cursor_app, SS3 "H"},
      {"ctlseqs: PC-Style Function Keys", press(end), cursor_app, SS3 "F"},
      {"ctlseqs: PC-Style Function Keys", press(arrow_down), {}, CSI "B"},
      {"ctlseqs: PC-Style Function Keys", press(arrow_right), {}, CSI "C"},
      {"ctlseqs: PC-Style Function Keys", press(arrow_left), cursor_app, SS3 "D"},
      {"ctlseqs: PC-Style Function Keys (Shift = 2)", press(f1, "", shift), {}, CSI "1;2P"},
      {"ctlseqs: PC-Style Function Keys (Ctrl+Shift = 6)", press(f4, "", ctrl | shift), {}, CSI "1;6S"},
      {"ctlseqs: PC-Style Function Keys (Shift = 2)", press(f3, "", shift), {}, CSI "13;2~", "ctlseqs: CSI 1;2R"},
      {"ctlseqs: PC-Style Function Keys (Alt = 3)", press(f5, "", alt), {}, CSI "15;3~"},
      {"ctlseqs: PC-Style Function Keys (Control = 5)", press(f12, "", ctrl), {}, CSI "24;5~"},
      {"ctlseqs: PC-Style Function Keys (Meta = 9)", press(insert, "", super), {}, CSI "2;9~"},
      {"ctlseqs: PC-Style Function Keys (Shift = 2)", press(arrow_up, "", shift), {}, CSI "1;2A"},
      {"ctlseqs: PC-Style Function Keys (Alt+Control = 7)", press(arrow_left, "", alt | ctrl), cursor_app,
       CSI "1;7D"},
      {"ctlseqs: PC-Style Function Keys (Meta+Ctrl+Alt+Shift = 16)", press(home, "", shift | alt | ctrl | super), {},
       CSI "1;16H"},
      {"ctlseqs: PC-Style Function Keys (Shift+Alt = 4)", press(page_down, "", shift | alt), {}, CSI "6;4~"},
      // "VT220-Style Function Keys" keypad rows, under DECKPAM.
      {"ctlseqs: VT220-Style Function Keys (keypad)", press(numpad_0, "0"), keypad_app, SS3 "p"},
      {"ctlseqs: VT220-Style Function Keys (keypad)", press(numpad_9, "9"), keypad_app, SS3 "y"},
      {"ctlseqs: VT220-Style Function Keys (keypad)", press(numpad_add, "+"), keypad_app, SS3 "k"},
      {"ctlseqs: VT220-Style Function Keys (keypad)", press(numpad_subtract, "-"), keypad_app, SS3 "m"},
      {"ctlseqs: VT220-Style Function Keys (keypad)", press(numpad_multiply, "*"), keypad_app, SS3 "j"},
      {"ctlseqs: VT220-Style Function Keys (keypad)", press(numpad_divide, "/"), keypad_app, SS3 "o"},
      {"ctlseqs: VT220-Style Function Keys (keypad)", press(numpad_decimal, "."), keypad_app, SS3 "n"},
      {"ctlseqs: VT220-Style Function Keys (keypad)", press(numpad_enter, "\r"), keypad_app, SS3 "M"},
      {"ctlseqs: VT220-Style Function Keys (keypad)", press(numpad_enter, "\r"), {}, "\r"},
      {"ctlseqs: VT220-Style Function Keys (keypad)", press(numpad_7, "7"), {}, "7"},
      // DECBKM and metaSendsEscape.
      {"ctlseqs: DECBKM", press(backspace, "\x7f"), {}, "\x7f"},
      {"ctlseqs: DECBKM", press(backspace, "\x7f"), backarrow, "\x08"},
      {"ctlseqs: metaSendsEscape (1036)", press(key_a, "a", alt), alt_escapes, ESC "a"},
      {"ctlseqs: Alt-Backspace", press(backspace, "\x7f", alt), {}, ESC "\x7f"},
      // "modifyOtherKeys" with formatOtherKeys 0: CSI 27 ; m ; c ~.
      {"ctlseqs: modifyOtherKeys", press(key_a, "a", alt | ctrl), mok_alt, ESC "\x01"},
      {"ctlseqs: modifyOtherKeys", press(comma, ",", ctrl, ','), mok, CSI "27;5;44~"},
      {"ctlseqs: modifyOtherKeys", press(digit_1, "1", ctrl), mok, "1", "ctlseqs: CSI 27;5;49~"},
      {"ctlseqs: modifyOtherKeys", press(enter, "\r", alt), mok, CSI "27;3;13~"},
      {"ctlseqs: modifyOtherKeys", press(tab, "\t", ctrl), mok, CSI "27;5;9~"},
  };
  return table;
}

TEST(KeyEncoderLegacy, Table) {
  for (const Row& row : rows()) {
    // encoded() gets the row's options as they are, so a row that needs a mode must set it itself;
    // nothing carries over from the row before.
    const std::string got = encoded(row.event, row.options);
    // `differs` only adds to the message. The comparison is always with `expected`, so a row that
    // departs from its source still fixes what this encoder sends.
    EXPECT_EQ(readable(got), readable(row.expected))
        << row.source << ": key " << enumName(row.event.key) << " text \"" << readable(row.event.text)
        << "\" mods " << row.event.mods.bits << (row.differs ? " (differs from " : "")
        << (row.differs ? row.differs : "") << (row.differs ? ")" : "");
  }
}

TEST(KeyEncoderLegacy, ShortWriterFailureIsReturned) {
  // The limit has to be smaller than the output for the write to fail. Ctrl+F12 makes CSI 24;5~,
  // which is 7 bytes against 3.
  ShortWriter out(3);
  // Calls encode() directly, because its result is what is being tested. encodeLegacy builds a
  // function key's sequence first and hands it over in one write, whose result it returns.
  const auto result = encode(out, press(f12, "", ctrl), {});
  // ASSERT, because the next line reads the error, which exists only when the call failed.
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), Error::WriteFailed);
}

}  // namespace
}  // namespace nimbrel::input::KeyEncoder
