/*
 * Checks the bytes that key events become when kitty keyboard flags are set, in two ways that
 * complement each other. A table pairs single events and flags with the exact bytes expected. A
 * seeded random run sends 20000 events through the same encoded() call, reads each escape sequence
 * back with decodeKitty and compares the result with the event it came from, so it needs no
 * expected bytes. Output that is not an escape sequence gets a shorter check. The helpers between
 * the two tests restate the protocol's rules for the random run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/Utf8.h"
#include "input/KeyEncoder.h"
#include "input/KittyKeyDecoder.h"
#include "input/TestKeys.h"

namespace nimbrel::input::KeyEncoder {
namespace {

using namespace nimbrel::input::testing;
using enum Key;

// Plain integers, so that they can be or-ed with ctrl or super in a row. Locks count in the
// modifier parameter too: ctrl | caps gives 1 + 4 + 64 = 69.
constexpr std::uint16_t caps = Mods::caps_lock, num = Mods::num_lock;

// Rows are filled by position, so the order of the fields is the table's format; a row that stops
// after `expected` leaves `differs` null.
struct Row {
  // "kitty: <section>" of the kitty keyboard protocol's document, or "own".
  const char* source;
  KeyEvent event;
  // A set of protocol flags or-ed together, not a single mode; it becomes Options::kitty_flags
  // unchanged.
  std::uint8_t flags;
  // The whole output, compared exactly. An empty string says that the event must send nothing, as
  // for a composing key.
  std::string expected;
  const char* differs = nullptr;  // where the bytes knowingly differ
};

// 1 + 2 + 4 + 8 + 16, the five flags together. The composing row uses it to show that no flag
// makes such a key send something.
constexpr std::uint8_t all_flags = 31;

KeyEvent release(KeyEvent event) { return with(event, KeyAction::release); }
KeyEvent repeat(KeyEvent event) { return with(event, KeyAction::repeat); }

// The second parameter is 1 plus the modifier bits: ctrl | shift gives 1 + 4 + 1 = 6, super | num
// gives 1 + 8 + 128 = 137. Empty places keep later fields in position: in `97::113;5u` there is no
// shifted key before the base key 113, and in `97;;97u` no modifier before the text. A release
// with no modifiers still writes the 1, because its type follows it, as in `97;1:3u`.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      // This encoder's own rules.
      {"own", press(key_a, "a"), disambiguate, "a"},
      {"own", press(key_a, "a", ctrl), disambiguate, CSI "97;5u"},
      {"own", press(escape, "\x1b"), disambiguate, CSI "27u"},
      {"own", press(enter, "\r"), disambiguate, "\r"},
      {"own", consuming(press(key_a, "A", shift), shift), disambiguate, "A"},
      {"own", repeat(press(key_a, "a")), report_events, "a"},
      {"own", repeat(press(key_a, "a")), report_events | report_all, CSI "97;1:2u"},
      {"own", press(arrow_up), report_events, CSI "1;1:1A", "kitty: a press's type 1 may be left out"},
      {"own", press(shift_left, "", shift), report_all, CSI "57441;2u"},
      {"own", press(key_a, "a"), report_all, CSI "97u"},
      {"own", press(key_a, "a"), report_all | report_associated, CSI "97;;97u"},
      {"own", press(key_a, "A", shift), report_all | report_associated, CSI "97;2;65u"},
      {"own: a release of enter without report_all", release(press(enter)), report_events, ""},
      {"own: backspace whose text is no control byte", press(backspace, "x"), disambiguate, ""},
      {"own: enter whose text is no control byte", press(enter, "ok"), disambiguate, "ok"},
      {"own: composing", [] {
         KeyEvent event = press(key_a, "a");
         event.composing = true;
         return event;
       }(), all_flags, ""},
      {"own: a modifier key without report_all", press(shift_left, "", shift), disambiguate, ""},
      {"own: a key with neither a row nor a code point", press(unidentified, "\xc3\xa9"), disambiguate | report_all,
       "\xc3\xa9"},
      {"own: no associated text with ctrl", press(key_a, "a", ctrl), report_all | report_associated, CSI "97;5u"},
      {"own: text that is not UTF-8 has no alternates", press(key_a, "\xff", shift, 'a'), report_alternates, CSI "97;2u"},

      // The kitty keyboard protocol's document.
      {"kitty: Disambiguate escape codes", press(key_a, "a", ctrl | shift), disambiguate, CSI "97;6u"},
      {"kitty: Disambiguate escape codes", press(key_a, "a", alt), disambiguate, CSI "97;3u"},
      {"kitty: Disambiguate escape codes", press(tab, "\t"), disambiguate, "\t"},
      {"kitty: Disambiguate escape codes", press(backspace, "\x7f"), disambiguate, "\x7f"},
      {"kitty: Disambiguate escape codes", press(enter, "\r", shift), disambiguate, CSI "13;2u"},
      {"kitty: Disambiguate escape codes", press(tab, "\t", shift), disambiguate, CSI "9;2u"},
      {"kitty: Disambiguate escape codes", press(backspace, "\x7f", ctrl), disambiguate, CSI "127;5u"},
      {"kitty: Modifiers (caps_lock 64)", press(key_a, "a", ctrl | caps), disambiguate, CSI "97;69u"},
      {"kitty: Modifiers (num_lock 128)", press(key_a, "a", super | num), disambiguate, CSI "97;137u"},
      {"kitty: Modifiers (shift 1, alt 2, ctrl 4, super 8)", press(key_a, "a", shift | alt | ctrl | super),
       disambiguate, CSI "97;16u"},
      {"kitty: Event types", release(press(key_a, "", 0, 'a')), disambiguate | report_events, CSI "97;1:3u"},
      {"kitty: Event types", repeat(press(key_a, "a", ctrl)), disambiguate | report_events, CSI "97;5:2u"},
      {"kitty: Event types", release(press(arrow_left)), report_events, CSI "1;1:3D"},
      {"kitty: Event types", release(press(enter)), report_events | report_all, CSI "13;1:3u"},
      {"kitty: Report alternate keys", press(key_a, "A", shift), report_alternates, CSI "97:65;2u"},
      {"kitty: Report alternate keys", press(key_q, "\x01", ctrl, 'a'), report_alternates, CSI "97::113;5u"},
      {"kitty: Report alternate keys", press(digit_2, "@", shift | ctrl, '2'), report_alternates, CSI "50:64;6u"},
      {"kitty: Report all keys as escape codes", press(enter, "\r"), report_all, CSI "13u"},
      {"kitty: Report all keys as escape codes", press(tab, "\t"), report_all, CSI "9u"},
      {"kitty: Report all keys as escape codes", press(backspace, "\x7f"), report_all, CSI "127u"},
      {"kitty: Report all keys as escape codes", press(key_a, "A", shift), report_all, CSI "97;2u"},
      {"kitty: Report all keys as escape codes", press(caps_lock, "", caps), report_all, CSI "57358;65u"},
      {"kitty: Report associated text", press(key_a, "A", shift), report_all | report_associated | report_alternates,
       CSI "97:65;2;65u"},
      {"kitty: Functional key definitions", press(f1), disambiguate, CSI "P"},
      {"kitty: Functional key definitions", press(f3), disambiguate, CSI "13~"},
      {"kitty: Functional key definitions", press(f5, "", ctrl), disambiguate, CSI "15;5~"},
      {"kitty: Functional key definitions", press(insert), disambiguate, CSI "2~"},
      {"kitty: Functional key definitions", press(home, "", shift), disambiguate, CSI "1;2H"},
      {"kitty: Functional key definitions", press(f13), disambiguate, CSI "57376u"},
      {"kitty: Functional key definitions", press(numpad_0, "0"), report_all, CSI "57399u"},
      {"kitty: Functional key definitions", press(numpad_enter, "\r"), report_all, CSI "57414u"},
      {"kitty: Functional key definitions", press(print_screen), disambiguate, CSI "57361u"},
      {"kitty: Functional key definitions", press(meta_right, "", super), report_all, CSI "57450;9u"},
      {"kitty: Legacy key event encoding (enter, tab, backspace)", release(press(backspace)), report_events, ""},
  };
  return table;
}

TEST(KeyEncoderKitty, Table) {
  for (const Row& row : rows()) {
    // The other options keep their defaults, so a row depends on its event and flags alone.
    const Options options{.kitty_flags = row.flags};
    // EXPECT rather than ASSERT, so one run reports every failing row. The flags are cast to int
    // because a uint8_t would print as a character, and `differs` is tested before each use
    // because a null const char* must not be streamed.
    EXPECT_EQ(readable(encoded(row.event, options)), readable(row.expected))
        << row.source << ": key " << enumName(row.event.key) << " text \"" << readable(row.event.text)
        << "\" mods " << row.event.mods.bits << " flags " << int(row.flags)
        << (row.differs ? " (differs from " : "") << (row.differs ? row.differs : "") << (row.differs ? ")" : "");
  }
}

// The protocol's modifier bits, as its document numbers them.
unsigned documentModifiers(Mods mods) {
  // Holds the bits without the 1 that the wire format adds: ctrl with caps lock is 68 here and 69
  // in the sequence. The values are spelled out instead of taken from Mods, so the check does not
  // lean on the layout of those bits. Bits with no line below, such as alt_side, do not count.
  unsigned bits = 0;
  if (mods.has(Mods::shift)) bits |= 1;
  if (mods.has(Mods::alt)) bits |= 2;
  if (mods.has(Mods::ctrl)) bits |= 4;
  if (mods.has(Mods::super)) bits |= 8;
  // The step from 8 to 64 is intended by the protocol: 16 and 32 are hyper and meta, which are
  // never set here.
  if (mods.has(Mods::caps_lock)) bits |= 64;
  if (mods.has(Mods::num_lock)) bits |= 128;
  return bits;
}

// The keys the document marks as modifiers.
bool isModifierKey(Key key) {
  // The two lock keys belong to the list as well; leaving them out would fail the composing check
  // for caps_lock.
  for (const Key modifier : {shift_left, shift_right, control_left, control_right, alt_left, alt_right, meta_left,
                             meta_right, caps_lock, num_lock}) {
    if (key == modifier) return true;
  }
  return false;
}

// The view is passed by value and used up by the loop, so the caller's string stays as it was.
// With skip_controls, "\x01" gives an empty list and "a" gives {97}.
std::vector<std::uint32_t> codepoints(std::string_view text, bool skip_controls) {
  std::vector<std::uint32_t> out;
  while (const auto codepoint = unicode::takeCodepoint(text)) {
    // Drops 0x00 to 0x1F and 0x7F, which must not appear in a sequence's associated text.
    if (!skip_controls || (*codepoint >= 0x20 && *codepoint != 0x7F)) out.push_back(*codepoint);
  }
  return out;
}

// Random events and flags: every output that is an escape sequence reads
// back, with the document's decoder, to the event's key, modifiers and
// type, and to its text and alternates when they were asked for; every
// other output is the event's text or the byte of enter, tab or backspace.
TEST(KeyEncoderKitty, DecoderReadsBackRandomEvents) {
  // The fixed seed makes each run draw the same events, so a failure can be repeated. The draws
  // use `%` because the results of the standard distributions vary between library
  // implementations. Adding, removing or reordering a draw changes the events that follow.
  std::mt19937 random(36);
  const std::vector<Key> keys = {key_a, key_q, key_z, digit_2, minus, space, enter, tab, backspace, escape,
                                 arrow_up, home, f1, f3, f5, f12, f13, f25, insert, page_down, numpad_0,
                                 numpad_enter, caps_lock, shift_left, meta_right, print_screen, unidentified};
  // Drawn without regard to the key, so pairs that no keyboard makes turn up too. The list covers
  // no text, one character, two characters, control bytes and UTF-8 of two and three bytes. None
  // starts with CSI, which the sorting of outputs below relies on.
  const std::vector<std::string> texts = {"", "a", "A", "q", "\xc3\xa9", "\xe2\x82\xac", "ab", "\x01", "\r", "2", "@"};
  int sequences = 0;
  for (int i = 0; i < 20000; ++i) {
    KeyEvent event;
    event.key = keys[random() % keys.size()];
    event.text = texts[random() % texts.size()];
    event.action = KeyAction(random() % 3);
    // Covers each combination of the ten low bits, whether or not a keyboard could produce it.
    event.mods.bits = std::uint16_t(random() & 0x3FF);
    // One event in four has its shift marked as consumed, and only if shift is held, so the
    // consumed modifiers stay a subset of the held ones.
    event.consumed_mods.bits = std::uint16_t(random() % 4 == 0 ? event.mods.bits & Mods::shift : 0);
    const std::uint32_t unshifted[] = {0, 'a', 'q', '2', 0xE9, 0x20AC};
    // Index 0 picks the value 0, an event without an unshifted code point.
    event.unshifted_codepoint = unshifted[random() % 6];
    event.composing = random() % 16 == 0;
    // 1 + (0 to 30) gives 1 to 31, so at least one kitty flag is on in each event.
    const Options options{.option_as_alt = OptionAsAlt(random() % 4), .kitty_flags = std::uint8_t(1 + random() % 31)};
    const std::string out = encoded(event, options);
    const std::string context = std::string(enumName(event.key)) + " \"" + readable(event.text) + "\" mods " +
                                std::to_string(event.mods.bits) + " flags " + std::to_string(options.kitty_flags) +
                                " action " + std::to_string(int(event.action)) + " -> " + readable(out);

    // Only output that starts with CSI is decoded. The rest must be nothing, the event's own text
    // or one of three single bytes, such as "\r" for an enter whose text is empty.
    if (out.empty() || out.substr(0, 2) != CSI) {
      const bool legacy_byte = out == "\r" || out == "\t" || out == "\x7f";
      EXPECT_TRUE(out.empty() || out == event.text || legacy_byte) << context;
      continue;
    }
    const std::optional<KittyKeySequence> read = decodeKitty(out);
    // ASSERT, because `read` is dereferenced from here on; a sequence that cannot be decoded ends
    // the test.
    ASSERT_TRUE(read) << context;
    ++sequences;
    // While text is being composed, a modifier or lock key is the one kind of key that may still
    // send a sequence.
    if (event.composing) {
      EXPECT_TRUE(isModifierKey(read->key)) << context;
    }
    // When the decoder names no key, the number it read must be the event's unshifted code point,
    // for example 233 for 0xE9.
    if (read->key != unidentified) {
      EXPECT_EQ(read->key, event.key) << context;
    } else {
      EXPECT_EQ(read->code, event.unshifted_codepoint) << context;
    }
    // Compared with all held modifiers, so a shift in consumed_mods must still be reported once a
    // sequence is sent.
    EXPECT_EQ(read->modifiers, documentModifiers(event.mods)) << context;
    if ((options.kitty_flags & report_events) != 0) {
      // The protocol's numbers, 1 press, 2 repeat and 3 release, are mapped by name so that the
      // order of KeyAction's values does not matter.
      EXPECT_EQ(read->event_type, event.action == KeyAction::release  ? 3u
                                  : event.action == KeyAction::repeat ? 2u
                                                                      : 1u)
          << context;
    } else {
      // Without report_events a sequence carries no type, so a release would look like a second
      // press and must not send one.
      EXPECT_FALSE(read->event_type_given) << context;
      EXPECT_NE(event.action, KeyAction::release) << context;
    }
    // 0 stands for a field that was not in the sequence. The checks run one way: a missing
    // alternate or text is no failure here, and the table's rows cover when they must be present.
    if (read->shifted != 0 || read->base != 0) {
      EXPECT_NE(options.kitty_flags & report_alternates, 0) << context;
    }
    if (read->shifted != 0) {
      EXPECT_TRUE(event.mods.has(Mods::shift)) << context;
      // The shifted key is the text's first code point, controls included: "A" gives the 65 of
      // `97:65;2u`.
      EXPECT_EQ(read->shifted, codepoints(event.text, false).front()) << context;
    }
    if (!read->text.empty()) {
      EXPECT_NE(options.kitty_flags & report_associated, 0) << context;
      // Ctrl and super rule out associated text; alt is left unchecked.
      EXPECT_FALSE(event.mods.has(Mods::ctrl) || event.mods.has(Mods::super)) << context;
      EXPECT_EQ(read->text, codepoints(event.text, true)) << context;
    }
  }
  // Guards against an empty pass: an encoder that returned nothing would satisfy the checks above
  // without a single sequence being decoded.
  EXPECT_GT(sequences, 5000);
}

}  // namespace
}  // namespace nimbrel::input::KeyEncoder
