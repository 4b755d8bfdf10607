/*
 * Exercises the terminal input parser and the colour and base64 readers it uses. One table of
 * inputs, events and byte counts serves twice: each row is parsed alone with a fresh parser, and
 * the rows that are used up whole are joined into a long stream. That stream is parsed in one go
 * and again in reads cut at random places, and both must give the same events. Separate tests
 * cover a refused allocation and sequences that fill the reader's buffer, where the parser has to
 * carry state from one call to the next.
 */
#include "tui/TestKeys.h"
#include "tui/InputParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "tui/Base64Decode.h"
#include "tui/ColorSpec.h"

namespace nimbrel::tui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::size_t whole = std::string::npos;  // n: the case's whole input

using testing::keyOf;

// Builds the press a case expects; text and shifted code point must be given whenever the parser
// fills them in, as the whole event is compared.
Event press(char32_t codepoint, std::uint8_t mods = 0, std::string_view text = {},
            std::optional<char32_t> shifted = std::nullopt) {
  return KeyPress{keyOf(codepoint, mods, text, shifted)};
}

Mouse mouseAt(std::uint16_t col, std::uint16_t row, std::uint8_t button, MouseType type, std::uint8_t mods = 0) {
  return {.col = col, .row = row, .button = button, .mods = mods, .type = type};
}

// A mutable array and not a literal, because the text of a paste refers to chars that may be
// written.
char hello[] = "hello";

// The code the parser gives for the final letter A; B is the next one, 57353.
constexpr char32_t up = 57352;

// One input and what a single call must make of it. No event with n of 0 means the parser waits
// for more; no event with a larger n means it dropped that many bytes.
struct Case {
  std::string input;
  std::optional<Event> event;
  std::size_t n;
  // The exact warnings expected. Left empty it is still compared, so a row without any also proves
  // that nothing was logged.
  std::vector<std::string> log = {};
};

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

std::vector<Case> edgeCases() {
  // A hundred combining accents of two bytes each make one cluster of 201 bytes, more than a key's
  // text holds. What fits is "e" and 63 accents, 1 + 126 = 127 bytes; the next accent would need
  // 129. The last row expects that cut, with the other accents left unused.
  const std::string accents = repeated("\xCC\x81", 100);
  const std::string long_cluster = "e" + accents;
  const std::string fitting = "e" + accents.substr(0, 126);
  return {
      // Escape and unfinished sequences.
      {"\x1b", press(27), 1},
      {"\x1b[", std::nullopt, 0},
      {"\x1b[1;", std::nullopt, 0},
      {"\x1b]11;rgb:0000", std::nullopt, 0},
      {"\x1b]11;rgb:0000\x1b", std::nullopt, 0},
      {"\x1bPabc", std::nullopt, 0},
      {"\x1bPabc\x1b", std::nullopt, 0},
      {"\x1bO", std::nullopt, 0},
      {"\x1b\x1b", press(27, Key::alt), 2},
      {"\x1bx", press('x', Key::alt), 2},
      // SS3.
      {"\x1bOA", press(up), 3},
      {"\x1bOzq", std::nullopt, 3, {"warning(vaxis_parser): unhandled ss3: 7a"}},
      {"\x1bO\x1b", std::nullopt, 2},
      // Legacy keys.
      {"\x1b[1;5A", press(up, Key::ctrl), whole},
      {"\x1b[1;5:3A", KeyRelease{keyOf(up, Key::ctrl)}, whole},
      {"\x1b[5~", press(57354), whole},
      {"\x1b[24;3~", press(57375, Key::alt), whole},
      {"\x1b[200~", PasteStart{}, whole},
      {"\x1b[201~", PasteEnd{}, whole},
      {"\x1b[99~", std::nullopt, whole},
      {"\x1b[1;+5A", std::nullopt, whole},
      {"\x1b[1;256A", std::nullopt, whole},
      // Kitty keys.
      {"\x1b[97;2u", press(97, Key::shift, "A", 'A'), whole},
      {"\x1b[49;194u", press(49, Key::shift | Key::caps_lock | Key::num_lock, "1", '1'), whole},
      {"\x1b[97;6u", press(97, Key::shift | Key::ctrl), whole},
      {"\x1b[97u", press(97), whole},
      {"\x1b[97;;65u", press(97, 0, "A"), whole},
      {"\x1b[97;2;65:768u", press(97, Key::shift, "A\xCC\x80"), whole},
      {"\x1b[97;;55296u", std::nullopt, whole},
      {"\x1b[?1u", Capability::kitty_keyboard, whole},
      {"\x1b[+97u", std::nullopt, whole},
      {"\x1b[1114113u", std::nullopt, whole},
      {"\x1b[1114111u", press(0x10FFFF), whole},
      // Mouse.
      {"\x1b[<0;10;5M", mouseAt(9, 4, 0, MouseType::press), whole},
      {"\x1b[<0;10;5m", mouseAt(9, 4, 0, MouseType::release), whole},
      {"\x1b[<32;1;1M", mouseAt(0, 0, 0, MouseType::drag), whole},
      {"\x1b[<35;1;1M", mouseAt(0, 0, 3, MouseType::motion), whole},
      {"\x1b[<28;;M", mouseAt(0, 0, 0, MouseType::press, Mouse::shift | Mouse::alt | Mouse::ctrl), whole},
      {"\x1b[<65;3;4M", mouseAt(2, 3, 65, MouseType::press), whole},
      {"\x1b[<256;1;1M", MouseLeave{}, whole},
      {"\x1b[<-1;1;1M", std::nullopt, whole},
      {"\x1b[0;1;1M", std::nullopt, whole},
      {"\x1b[M !!", mouseAt(0, 0, 0, MouseType::press), 6},
      {"\x1b[M#*+", mouseAt(9, 10, 3, MouseType::release), 6},
      {"\x1b[M\x05\x05\x05", mouseAt(0, 0, 0, MouseType::press), 6},
      {"\x1b[M !", std::nullopt, 0},
      // Focus, replies and reports.
      {"\x1b[I", FocusIn{}, whole},
      {"\x1b[O", FocusOut{}, whole},
      {"\x1b[?62;22c", Capability::da1, whole},
      {"\x1b[62c", std::nullopt, whole},
      {"\x1b[?997;2n", ColorScheme::dark, whole},
      {"\x1b[?997;1n", ColorScheme::light, whole},
      {"\x1b[?996;1n", std::nullopt, whole},
      {"\x1b[1 q", Capability::multi_cursor, whole},
      {"\x1b[ q", std::nullopt, whole},
      {"\x1b[?2031;2$y", Capability::color_scheme_updates, whole},
      {"\x1b[?2027;1$y", Capability::unicode, whole},
      {"\x1b[?1016;2$y", Capability::sgr_pixels, whole},
      {"\x1b[?2027;0$y", std::nullopt, whole},
      {"\x1b[?2027;4$y", std::nullopt, whole},
      {"\x1b[48;24;80;480;640t", Winsize{.rows = 24, .cols = 80, .x_pixel = 640, .y_pixel = 480}, whole},
      {"\x1b[48;24;80t", Winsize{.rows = 24, .cols = 80}, whole},
      {"\x1b[48;24t", std::nullopt, whole},
      {"\x1b[8;24;80t", std::nullopt, whole},
      {"\x1b[z", std::nullopt, whole},
      // Strings.
      {"\x1bPdata\x1b\\x", std::nullopt, 8},
      {"\x1b_Gi=1;OK\x1b\\", Capability::kitty_graphics, whole},
      {"\x1b_other\x1b\\", std::nullopt, whole},
      // Colour and clipboard reports.
      {"\x1b]11;rgb:1e1e/2e2e/3e3e\x1b\\", ColorReport{{ColorKind::Which::background}, {0x1E, 0x2E, 0x3E}}, whole},
      {"\x1b]11;rgb:1e1e/2e2e/3e3e\a", ColorReport{{ColorKind::Which::background}, {0x1E, 0x2E, 0x3E}}, whole},
      {"\x1b]10;rgb:0001/0002/00ff\a", ColorReport{{ColorKind::Which::foreground}, {1, 2, 0xFF}}, whole},
      {"\x1b]12;rgb:1e1e/2f2f/aabb\a", ColorReport{{ColorKind::Which::cursor}, {0x1E, 0x2F, 0xBB}}, whole},
      {"\x1b]4;1;rgb:ffff/0000/0000\a", ColorReport{ColorKind::palette(1), {0xFF, 0, 0}}, whole},
      {"\x1b]4;256;rgb:ffff/0000/0000\a", std::nullopt, whole},
      // A report ended by BEL ends there, not at a later sequence's ESC.
      {"\x1b]11;rgb:1e1e/2e2e/3e3e\a\x1b[A", ColorReport{{ColorKind::Which::background}, {0x1E, 0x2E, 0x3E}}, 24},
      {"\x1b]11;rgb:1e/2e/3e\a", std::nullopt, whole,
       {"warning(vaxis_parser): dropped input err=error.InvalidColorSpec"}},
      {"\x1b]11;rgb:1e1g/2e2e/3e3e\a", std::nullopt, whole,
       {"warning(vaxis_parser): dropped input err=error.InvalidCharacter"}},
      {"\x1b]52;c;aGVsbG8=\a", Paste{{hello, 5}}, whole},
      {"\x1b]52;c;aGVsb\a", std::nullopt, whole, {"warning(vaxis_parser): dropped input err=error.InvalidPadding"}},
      {"\x1b]52;c;aGV*bG8=\a", std::nullopt, whole,
       {"warning(vaxis_parser): dropped input err=error.InvalidCharacter"}},
      {"\x1b]52;p;aGVsbG8=\a", std::nullopt, whole},
      {"\x1b]99;x\a", std::nullopt, whole},
      {"\x1b]11\a", std::nullopt, whole},
      // Control bytes.
      {std::string(1, '\0'), press('@', Key::ctrl), 1},
      {"\x01", press('a', Key::ctrl), 1},
      {"\x1a", press('z', Key::ctrl), 1},
      {"\x08", press(127), 1},
      {"\x7f", press(127), 1},
      {"\t", press(9), 1},
      {"\n", press('j', Key::ctrl), 1},
      {"\r", press(13), 1},
      // Text.
      {"ab", press('a', 0, "a"), 1},
      {"\xC3\xA9", press(0xE9, 0, "\xC3\xA9"), whole},
      {"e\xCC\x81x", press(Key::multiple_codepoints, 0, "e\xCC\x81"), 3},
      {"\xEF\xBF\xBD", press(0xFFFD, 0, "\xEF\xBF\xBD"), whole},
      {"\x80", std::nullopt, 1, {"warning(vaxis_parser): dropped input err=error.InvalidUtf8"}},
      {"\xC3\x41", std::nullopt, 1, {"warning(vaxis_parser): dropped input err=error.InvalidUtf8"}},
      {"\xF4\x90\x80\x80", std::nullopt, 1, {"warning(vaxis_parser): dropped input err=error.InvalidUtf8"}},
      {"\xE2\x82", std::nullopt, 0},
      {"e\xCC", press('e', 0, "e"), 1},
      {"e\xCC\x81\x80", press(Key::multiple_codepoints, 0, "e\xCC\x81"), 3},
      {long_cluster, press(Key::multiple_codepoints, 0, fitting), fitting.size()},
  };
}

TEST(InputParser, ParsesTheFrontOfTheInput) {
  for (const Case& c : edgeCases()) {
    SCOPED_TRACE(::testing::PrintToString(c.input));
    nimbrel::testing::LogCapture captured({.stderr_ = true});
    nimbrel::testing::CountingAllocator allocator;
    // A new parser for each case, so that no skip state reaches the next one.
    InputParser parser;
    const nimbrel::Result<Parser::Result> parsed = parser.parse(c.input, allocator);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->event, c.event);
    EXPECT_EQ(parsed->n, c.n == whole ? c.input.size() : c.n);
    EXPECT_EQ(captured.lines(), c.log);
    // The text of a paste is the caller's to free, with the allocator given to the call. After
    // that the count of live bytes must be 0, which also shows that dropped clipboard reports
    // leave nothing behind.
    if (parsed->event && std::holds_alternative<Paste>(*parsed->event)) {
      allocator.freeArray(std::get<Paste>(*parsed->event).text);
    }
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

TEST(InputParser, ClipboardReportFailsOnlyForWantOfMemory) {
  // The same report succeeds in the table above, so the refused allocation is all that makes it
  // fail here. The failure must come out as an error and not as a dropped result.
  nimbrel::testing::FailingAllocator allocator(1);
  InputParser parser;
  EXPECT_EQ(parser.parse("\x1b]52;c;aGVsbG8=\a", allocator), fail(Error::OutOfMemory));
  EXPECT_EQ(allocator.live_bytes, 0u);
}

// At the reader's buffer size a sequence never waits: it is dropped with
// whatever of it the next reads bring, and what follows is parsed again.
TEST(InputParser, DropsASequenceThatFillsTheBuffer) {
  // The first read is exactly one buffer long and unfinished; rest is what the next read brings,
  // and rest_dropped says how much of that still belongs to the sequence.
  struct Bound {
    std::string first;
    std::string rest;
    std::size_t rest_dropped;
  };
  const std::string csi = "\x1b[" + std::string(InputParser::buffer_size - 2, '1');
  // The prefix has 7 bytes and the closing ESC is one more, so 1016 letters make 1024. The buffer
  // thus ends between the two bytes of the terminator.
  const std::string osc = "\x1b]52;c;" + std::string(InputParser::buffer_size - 8, 'A') + "\x1b";
  const std::string dcs = "\x1bP" + std::string(InputParser::buffer_size - 2, 'x');
  // In the first row "11" are still parameters and "A" is the final byte, so 3 bytes go and no
  // arrow key comes out. In the second the backslash alone completes the ESC of the first read.
  // The third needs ESC and one more byte after "yy", and the last ends at BEL.
  const Bound bounds[] = {
      {csi, "11A\x1b[B", 3},
      {osc, "\\\x1b[B", 1},
      {dcs, "yy\x1b\\\x1b[B", 4},
      {"\x1b]" + std::string(InputParser::buffer_size - 2, 'x'), "y\a\x1b[B", 2},
  };
  for (const Bound& bound : bounds) {
    SCOPED_TRACE(::testing::PrintToString(bound.rest));
    // One parser for all three calls, since the skip begun by the first must reach the second.
    InputParser parser;
    ASSERT_EQ(bound.first.size(), InputParser::buffer_size);
    const Parser::Result first = *parser.parse(bound.first, heapAllocator());
    EXPECT_EQ(first.event, std::nullopt);
    EXPECT_EQ(first.n, bound.first.size());
    const Parser::Result rest = *parser.parse(bound.rest, heapAllocator());
    EXPECT_EQ(rest.event, std::nullopt);
    EXPECT_EQ(rest.n, bound.rest_dropped);
    // What follows the dropped sequence is a plain ESC [ B and must be read as a key again, which
    // shows that the skip has ended.
    EXPECT_EQ(parser.parse(std::string_view(bound.rest).substr(rest.n), heapAllocator())->event, press(57353));
  }
}

// One piece of the corpus: a read may end inside it unless it is a grapheme
// cluster of several code points; never right after an ESC.
struct Piece {
  std::string bytes;
  bool cuttable = true;
};

std::vector<Piece> corpus() {
  std::vector<Piece> pieces;
  for (const Case& c : edgeCases()) {
    const std::size_t n = c.n == whole ? c.input.size() : c.n;
    // Only cases whose bytes are all used can be joined, as leftovers would run into the next
    // piece. A lone ESC is left out because, with a piece behind it, it would no longer be the
    // escape key.
    if (n != c.input.size() || c.input == "\x1b") continue;
    pieces.push_back({c.input, !c.input.starts_with("e\xCC")});
  }
  // The table's cluster cases all leave bytes unused and so were passed over above; this one
  // brings a cluster into the stream. A read that ended after its "e" would give a press of "e"
  // alone.
  pieces.push_back({"e\xCC\x81", false});
  pieces.push_back({"\xC3\xA9", true});
  pieces.push_back({"\xF0\x9F\x98\x80", true});
  return pieces;
}

// Moves the text of each paste into pastes, frees the parser's allocation and points the event at
// the copy, so events can be compared later without keeping track of heap memory. The events
// returned are valid only as long as pastes lives.
std::vector<Event> ownedEvents(std::vector<Event> events, std::deque<std::string>& pastes) {
  for (Event& event : events) {
    if (auto* paste = std::get_if<Paste>(&event)) {
      // A deque does not move its elements when it grows at the end. In a vector a short text,
      // which may lie inside the string object itself, would move and leave the events pointing at
      // nothing.
      pastes.emplace_back(paste->text.data(), paste->text.size());
      heapAllocator().freeArray(paste->text);
      paste->text = {pastes.back().data(), pastes.back().size()};
    }
  }
  return events;
}

std::vector<Event> parseWhole(std::string_view input) {
  InputParser parser;
  std::vector<Event> events;
  while (!input.empty()) {
    const Parser::Result parsed = *parser.parse(input, heapAllocator());
    EXPECT_NE(parsed.n, 0u);
    // An expectation does not stop the test, so this keeps a parser that uses no bytes from
    // looping forever.
    if (parsed.n == 0) break;
    if (parsed.event) events.push_back(*parsed.event);
    input.remove_prefix(parsed.n);
  }
  return events;
}

// As the reader thread does it: a 1024-byte buffer, the unused bytes kept at
// its start, reads that end at the given cuts.
std::vector<Event> parseInReads(std::string_view input, std::vector<std::size_t> cuts) {
  // The parser lives across all reads, as it does for a real stream.
  InputParser parser;
  std::vector<Event> events;
  std::array<char, InputParser::buffer_size> buffer;
  std::size_t kept = 0;
  std::size_t read_from = 0;
  for (const std::size_t cut : cuts) {
    const std::size_t length = cut - read_from;
    // The bytes kept from earlier reads and the new ones share the one buffer, so the cuts must
    // not lie too far apart.
    EXPECT_LE(kept + length, buffer.size());
    input.substr(read_from, length).copy(buffer.data() + kept, length);
    read_from = cut;
    const std::string_view bytes(buffer.data(), kept + length);
    std::size_t used = 0;
    while (used < bytes.size()) {
      const Parser::Result parsed = *parser.parse(bytes.substr(used), heapAllocator());
      // An unfinished sequence: its bytes stay in the buffer and are tried again from their start
      // once the next read has been added.
      if (parsed.n == 0) break;
      used += parsed.n;
      if (parsed.event) events.push_back(*parsed.event);
    }
    kept = bytes.size() - used;
    // The kept bytes may overlap the place they move to, for example 10 bytes kept from offset 3,
    // which memcpy does not allow.
    std::memmove(buffer.data(), bytes.data() + used, kept);
  }
  return events;
}

TEST(InputParser, ReadsInPiecesGiveTheEventsOfTheWholeInput) {
  const nimbrel::testing::LogCapture captured({.stderr_ = true});
  std::string input;
  std::vector<bool> cuttable;  // after each byte
  // Three rounds make the stream longer than two buffers and put the table's last piece in front
  // of its first one as well.
  for (int round = 0; round < 3; ++round) {
    for (const Piece& piece : corpus()) {
      for (std::size_t i = 0; i < piece.bytes.size(); ++i) {
        const bool last = i + 1 == piece.bytes.size();
        // No cut right after an ESC, since a lone ESC at the end of a read is taken as the escape
        // key and the rest of the sequence would become text. The end of any other piece may be
        // cut, even when the inside may not.
        cuttable.push_back(piece.bytes[i] != '\x1b' && (last || piece.cuttable));
      }
      input += piece.bytes;
    }
  }
  ASSERT_GT(input.size(), 2 * InputParser::buffer_size);
  std::deque<std::string> pastes;  // stable addresses for the events' texts
  // The stream parsed in one go is the measure; that its events are right in themselves is the
  // business of the table test.
  const std::vector<Event> expected = ownedEvents(parseWhole(input), pastes);

  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<std::size_t> cuts;
    std::size_t at = 0;
    while (at < input.size()) {
      // Even seeds take reads of 1 to 8 bytes, which split most sequences several times; odd seeds
      // take 1 to 300, which put many pieces in one read. The next line then moves the cut on to
      // the nearest allowed place.
      std::size_t next = std::min(input.size(), at + 1 + random() % (seed % 2 == 0 ? 8 : 300));
      while (next < input.size() && !cuttable[next - 1]) ++next;
      cuts.push_back(next);
      at = next;
    }
    const std::vector<Event> got = ownedEvents(parseInReads(input, cuts), pastes);
    // Sizes first, and as an assertion, because the loop below indexes both lists by the length of
    // one.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "event " << i;
  }
}

TEST(ColorSpec, ReadsTheLowByteOfEachComponent) {
  struct SpecCase {
    std::string_view text;
    nimbrel::Result<Rgb> rgb;
  };
  // Each component has exactly four hex digits and its last two count, so aabb gives 0xBB. Wrong
  // lengths, too few parts or another prefix are a bad spec, while a wrong digit in a well-shaped
  // one is a bad character. A fourth part behind a slash is ignored.
  const SpecCase cases[] = {
      {"rgb:1e1e/2f2f/aabb", Rgb{0x1E, 0x2F, 0xBB}},
      {"rgb:0000/FFff/0080/extra", Rgb{0, 0xFF, 0x80}},
      {"rgb:1e/2e/3e", fail(Error::InvalidColorSpec)},
      {"rgb:1e1e/2e2e", fail(Error::InvalidColorSpec)},
      {"rgb:1e1e/2e2e/3e3e3", fail(Error::InvalidColorSpec)},
      {"rgba:1e1e/2e2e/3e3e", fail(Error::InvalidColorSpec)},
      {"#1e2e3e", fail(Error::InvalidColorSpec)},
      {"rgb:1e1x/2e2e/3e3e", fail(Error::InvalidCharacter)},
  };
  for (const SpecCase& c : cases) {
    EXPECT_EQ(parseColorSpec(c.text), c.rgb) << c.text;
  }
}

TEST(Base64Decode, TakesOnlyWholePaddedGroups) {
  struct Base64Case {
    std::string_view source;
    nimbrel::Result<std::string> decoded;
  };
  // The length is checked before the characters: "aGVs bG8=" has 9 of them, no multiple of four,
  // and is called bad padding although it holds a space. A "=" inside the text or one too many at
  // its end counts as a bad character. "aGVsbA==" has two groups, 6 bytes, less one for each "=",
  // which leaves 4.
  const Base64Case cases[] = {
      {"", std::string()},
      {"aGVsbG8=", std::string("hello")},
      {"aGVsbA==", std::string("hell")},
      {"aGVs", std::string("hel")},
      {"/+8A", std::string("\xFF\xEF\x00", 3)},
      {"aGVsb", fail(Error::InvalidPadding)},
      {"aGVs bG8=", fail(Error::InvalidPadding)},
      {"aGV=bG8=", fail(Error::InvalidCharacter)},
      {"aG\nsbG8=", fail(Error::InvalidCharacter)},
      {"a===", fail(Error::InvalidCharacter)},
  };
  for (const Base64Case& c : cases) {
    SCOPED_TRACE(c.source);
    const nimbrel::Result<std::size_t> length = base64DecodedLength(c.source);
    if (!c.decoded) {
      // The length step already reports every one of these errors, so no buffer is made for a bad
      // source.
      EXPECT_EQ(length, fail(c.decoded.error()));
      continue;
    }
    ASSERT_EQ(length, c.decoded->size());
    // Filled with a character that no expected text contains, so a byte the decoder left unwritten
    // would show up in the comparison.
    std::string out(*length, '?');
    ASSERT_TRUE(decodeBase64(out, c.source));
    EXPECT_EQ(out, *c.decoded);
  }
}

}  // namespace
}  // namespace nimbrel::tui
