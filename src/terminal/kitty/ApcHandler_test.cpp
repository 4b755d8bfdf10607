/*
 * Runs APC strings through a handler byte by byte and checks both results, the command and the log
 * lines. Two tables cover control data that parses and control data that fails; the tests after
 * them cover payload decoding, its limit and memory, strings of other kinds, and a handler used
 * for several strings. parse() builds a new handler and log capture on each call, so table cases
 * share no state. Tests that need a handler or a parser to live on build their own.
 */
#include "terminal/kitty/ApcHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Format = Transmission::Format;
using Medium = Transmission::Medium;
using Kind = Delete::Kind;

// Both parts are needed to tell the outcomes apart: an ignored string gives no command and no
// lines, a failed one gives no command but leaves a line.
struct Parsed {
  std::optional<Command> command;
  std::vector<std::string> lines;
};

// Runs `text` as one APC string (its first byte included) through a handler.
Parsed parse(std::string_view text, std::size_t max_payload = CommandParser::default_max_payload,
             Allocator& allocator = heapAllocator()) {
  // Opened before the handler exists, so lines logged while feeding and lines logged at the end
  // are both captured.
  nimbrel::testing::LogCapture log;
  apc::Handler handler(max_payload);
  handler.start();
  for (const char c : text) handler.feed(allocator, std::uint8_t(c));
  std::optional<Command> command = handler.complete();
  // Checked for each string, whether it parsed, failed or was ignored.
  EXPECT_EQ(handler.state(), apc::Handler::State::inactive);
  // The command outlives the handler here, so its payload must not point into the parser.
  return {std::move(command), log.lines()};
}

// "Overflow" gives "warning(terminal_apc): kitty graphics protocol error: error.Overflow". The
// whole line is compared, so a change of level, scope or wording in the handler breaks these
// tests.
std::string protocolError(std::string_view error) {
  return "warning(terminal_apc): kitty graphics protocol error: error." + std::string(error);
}

std::vector<std::uint8_t> dataOf(const Command& command) {
  return {command.data.bytes().begin(), command.data.bytes().end()};
}

TEST(ApcHandler, CommandsAndTheirRecords) {
  // Fields left out of an expected record keep their defaults, so the comparison also proves that
  // keys the action does not read leave no trace: "Ga=d,d=z,z=4,x=9" must come out without an x.
  // For a=T the image id is expected twice, in the transmission and in the display. The smallest z
  // is written as -2147483647 - 1 because 2147483648 does not fit an int.
  const struct {
    std::string_view text;
    Control control;
    // Without a q key this is `all`; q=1 gives no_ok and q=2 gives `none`.
    Quiet quiet;
    const char* why;
  } cases[] = {
      {"Ga=T,f=24,s=10,v=20;AAAA", TransmitAndDisplay{{.width = 10, .height = 20, .format = Format::rgb}, {}},
       Quiet::all, "transmit and display"},
      {"Ga=q,i=31,s=1,v=1,f=24;AAAA",
       Query{{.width = 1, .height = 1, .image_id = 31, .format = Format::rgb}}, Quiet::all, "query"},
      {"Gi=1,a=T", TransmitAndDisplay{{.image_id = 1}, {.image_id = 1}}, Quiet::all, "key order does not matter"},
      {"Ga=T,i=1", TransmitAndDisplay{{.image_id = 1}, {.image_id = 1}}, Quiet::all, "key order does not matter"},
      {"Gi=1,i=2", Transmit{{.image_id = 2}}, Quiet::all, "the last value of a key counts"},
      {"GC=2", Transmit{}, Quiet::all, "a transmission does not read C"},
      {"Gq=2,f=100,o=z,t=d,m=1", Transmit{{.format = Format::png,
                                           .compression = Transmission::Compression::zlib_deflate,
                                           .more_chunks = true}},
       Quiet::none, "png, compressed, in chunks"},
      {"Gt=f,m=1,S=40,O=10", Transmit{{.size = 40, .offset = 10, .medium = Medium::file}}, Quiet::all,
       "only a direct transmission comes in chunks"},
      {"Ga=t,t=s,q=1", Transmit{{.medium = Medium::shared_memory}}, Quiet::no_ok, "shared memory"},
      {"Ga=T,t=t,f=32,c=3,r=4,z=-5,H=-1,V=2,C=1,U=1",
       TransmitAndDisplay{{.medium = Medium::temporary_file},
                          {.columns = 3, .rows = 4, .horizontal_offset = -1, .vertical_offset = 2, .z = -5,
                           .cursor_movement = Display::CursorMovement::none, .virtual_placement = true}},
       Quiet::all, "signed keys keep their sign"},
      {"Ga=p,i=1,p=2,x=3,y=4,w=5,h=6,X=7,Y=8,P=9,Q=10",
       Display{.image_id = 1, .placement_id = 2, .x = 3, .y = 4, .width = 5, .height = 6, .x_offset = 7,
               .y_offset = 8, .parent_id = 9, .parent_placement_id = 10},
       Quiet::all, "display"},
      {"Ga=d", Delete{}, Quiet::all, "no d: all, placements only"},
      {"Ga=d,d=I,i=7", Delete{.kind = Kind::id, .delete_data = true, .image_id = 7}, Quiet::all, "id with data"},
      {"Ga=d,d=r,x=3,y=5", Delete{.kind = Kind::range, .x = 3, .y = 5}, Quiet::all, "range"},
      {"Ga=d,d=r,x=3,y=3", Delete{.kind = Kind::range, .x = 3, .y = 3}, Quiet::all, "a range of one"},
      {"Ga=d,d=n,I=4,p=2,i=9", Delete{.kind = Kind::newest, .image_number = 4, .placement_id = 2}, Quiet::all,
       "newest ignores i"},
      {"Ga=d,d=Q,x=1,y=2,z=-3", Delete{.kind = Kind::intersect_cell_z, .delete_data = true, .x = 1, .y = 2, .z = -3},
       Quiet::all, "cell and z"},
      {"Ga=d,d=z,z=4,x=9", Delete{.kind = Kind::z_index, .z = 4}, Quiet::all, "z index ignores x"},
      {"Ga=d,d=c", Delete{.kind = Kind::intersect_cursor}, Quiet::all, "cursor"},
      {"Ga=d,d=F", Delete{.kind = Kind::animation_frames, .delete_data = true}, Quiet::all, "frames"},
      {"Ga=d,d=p,x=1,y=2", Delete{.kind = Kind::intersect_cell, .x = 1, .y = 2}, Quiet::all, "cell"},
      {"Ga=d,d=X,x=5", Delete{.kind = Kind::column, .delete_data = true, .x = 5}, Quiet::all, "column"},
      {"Ga=d,d=y,y=6", Delete{.kind = Kind::row, .y = 6}, Quiet::all, "row"},
      {"Ga=f,x=1,y=2,c=3,r=4,z=-5,X=1,Y=7", TransmitAnimationFrame{1, 2, 3, 4, -5, 1, 7}, Quiet::all, "frame"},
      {"Ga=a,s=3,r=1,c=2,v=3,z=4", AnimationControl{3, 1, 2, 3, 4}, Quiet::all, "animation control"},
      {"Ga=c,c=1,r=2,x=3,y=4,w=5,h=6,X=7,Y=8,C=1", AnimationComposition{1, 2, 3, 4, 5, 6, 7, 8, 1}, Quiet::all,
       "composition"},
      {"Ga=84", TransmitAndDisplay{}, Quiet::all, "84 is the code of T"},
      {"Gx=-0,s=+5,v=1_000", Transmit{{.width = 5, .height = 1000}}, Quiet::all, "signs and underscores"},
      {"Gs=4294967295,v=1__2", Transmit{{.width = 4294967295, .height = 12}}, Quiet::all, "the largest width"},
      {"Gi=3,s=000000000001,v=2", Transmit{{.image_id = 3}}, Quiet::all,
       "a 12-byte value is ignored, and so is every later pair"},
      {"Gi=3,ab=1,v=2", Transmit{{.image_id = 3}}, Quiet::all, "a 2-byte key too"},
      {"Gi=3,=1,v=2", Transmit{{.image_id = 3}}, Quiet::all, "and an empty key"},
      {"Gi=3,s=000000000001", Transmit{{.image_id = 3}}, Quiet::all, "a string may end while a value is ignored"},
      {"Ga=p,z=-2147483648", Display{.z = -2147483647 - 1}, Quiet::all, "the smallest z"},
      {"Gx=+,z=-", Transmit{}, Quiet::all, "a lone sign is a non-digit byte, its own code"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.text);
    // Fatal, because the command is dereferenced next; the first string that does not parse ends
    // the whole table.
    ASSERT_TRUE(parsed.command) << c.text << " (" << c.why << ")";
    EXPECT_EQ(parsed.command->control, c.control) << c.text << " (" << c.why << ")";
    EXPECT_EQ(parsed.command->quiet, c.quiet) << c.text;
    // Success must be silent, also where an overlong value or an odd key made the parser ignore
    // the rest of the pairs.
    EXPECT_THAT(parsed.lines, IsEmpty()) << c.text;
  }
}

TEST(ApcHandler, FailuresAreLoggedAndYieldNoCommand) {
  // Several numbers sit just past a limit. 4294967296 is 2^32 and 2147483648 is 2^31, each one
  // more than its key can hold. 372 is 256 + 116 and 353 is 256 + 97, so cutting them to a byte
  // would turn them into the valid letters 't' and 'a'. A single digit is read as a number, so
  // "a=5" means 5 and not the character code 53.
  const struct {
    std::string_view text;
    std::string_view error;
    const char* why;
  } cases[] = {
      {"G", "InvalidFormat", "no control data"},
      {"Gi=3,v=2,", "InvalidFormat", "the control data ends in a key"},
      {"Gi=3,s=000000000001,v", "InvalidFormat", "the string ends while a key is ignored"},
      {"Gf=8", "InvalidFormat", "the default action reads the format"},
      {"Gt=x", "InvalidFormat", "medium"},
      {"Go=y", "InvalidFormat", "compression"},
      {"Gq=3", "InvalidFormat", "quiet"},
      {"Ga=p,i=1,C=2", "InvalidFormat", "cursor movement"},
      {"Ga=p,i=1,U=5", "InvalidFormat", "virtual placement"},
      {"Ga=T,U=2", "InvalidFormat", "transmit and display reads the display too"},
      {"Ga=d,d=r,x=5,y=3", "InvalidFormat", "a range that runs backwards"},
      {"Ga=d,d=r,x=5", "InvalidFormat", "a range without its end"},
      {"Ga=d,d=b", "InvalidFormat", "no such delete kind"},
      {"Ga=d,d=353", "InvalidFormat", "a delete kind above 255"},
      {"Ga=f,X=2", "InvalidFormat", "frame composition mode"},
      {"Ga=a,s=4", "InvalidFormat", "animation state"},
      {"Ga=c,C=2", "InvalidFormat", "composition mode"},
      {"Ga=5", "InvalidFormat", "a digit is the number 5"},
      {"Ga=372", "InvalidFormat", "an action above 255, whose low byte is t"},
      {"Ga=tt", "InvalidCharacter", "two letters are no number"},
      {"Ga=tt,i=1", "InvalidCharacter", "as soon as the pair ends"},
      {"Gx=-5", "Overflow", "x is unsigned"},
      {"Gx=4294967296", "Overflow", "past 32 bits"},
      {"Gz=2147483648", "Overflow", "past the signed range"},
      {"Gx=,s=1", "InvalidCharacter", "an empty value"},
      {"Gx=_1", "InvalidCharacter", "a leading underscore"},
      {"Gx=1_", "InvalidCharacter", "a trailing underscore"},
      {"Gx=+_", "InvalidCharacter", "a sign and nothing after it but an underscore"},
      {"Gz=+-5", "InvalidCharacter", "two signs"},
      {"Gx=1-2", "InvalidCharacter", "a sign inside"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.text);
    EXPECT_FALSE(parsed.command) << c.text << " (" << c.why << ")";
    // Exactly one line is expected, whether the error came up while feeding or at the end of the
    // string.
    EXPECT_THAT(parsed.lines, ElementsAre(protocolError(c.error))) << c.text << " (" << c.why << ")";
  }
}

// Standard base64 with padding, written here so the decoder is checked
// against an encoder it does not share code with.
std::string base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each round packs up to three bytes into the top of a 24-bit group and writes four characters
  // of six bits.
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = std::uint32_t(bytes[i]) << 16;
    if (n > 1) group |= std::uint32_t(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    // n bytes fill n + 1 characters and '=' pads the rest. The single byte 0xFF makes the group
    // 0xFF0000, whose first two six-bit values are 63 and 48, giving "/w==".
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? alphabet[group >> (18 - 6 * k) & 63] : '=';
  }
  return out;
}

TEST(ApcHandler, ThePayloadDecodesToTheBytesSent) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // Lengths 1 to 7 go through each padding case, two, one and no '=', both alone and after full
  // groups. The longest, 100000 bytes, becomes 133336 characters.
  for (const std::size_t length : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 100u, 4096u, 100'000u}) {
    std::vector<std::uint8_t> bytes(length);
    for (auto& b : bytes) b = std::uint8_t(random());
    const Parsed parsed = parse("Ga=t,f=100;" + base64(bytes));
    ASSERT_TRUE(parsed.command) << length;
    EXPECT_EQ(dataOf(*parsed.command), bytes) << length;
  }
  const Parsed query = parse("Ga=q,i=31,s=1,v=1,f=24;AAAA");
  ASSERT_TRUE(query.command);
  // "AAAA" is 24 zero bits, so three zero bytes: one pixel of the 24-bit format the query names.
  EXPECT_EQ(dataOf(*query.command), (std::vector<std::uint8_t>{0, 0, 0}));
  // A missing payload and an empty one after ';' are both accepted and give no data.
  EXPECT_TRUE(parse("Ga=t").command->data.empty());
  EXPECT_TRUE(parse("Ga=t;").command->data.empty());
}

TEST(ApcHandler, APayloadThatIsNotBase64LogsBothLines) {
  const Parsed parsed = parse("Ga=t;AA*A");
  EXPECT_FALSE(parsed.command);
  // The decoder logs its own line under its own scope first, then the handler logs the InvalidData
  // it was given, so the order matters here.
  EXPECT_THAT(parsed.lines,
              ElementsAre("warning(kitty_gfx): failed to decode base64 payload data: error.Base64Invalid",
                          protocolError("InvalidData")));
}

TEST(ApcHandler, ThePayloadStopsAtItsLimit) {
  // The limit counts characters as they arrive, not decoded bytes: eight characters just fit a
  // limit of 8 and decode to six bytes.
  const Parsed full = parse("Ga=t;AAAAAAAA", 8);
  ASSERT_TRUE(full.command);
  EXPECT_EQ(full.command->data.size(), 6u);
  // The ninth byte fails; the rest of the string is ignored, and its end
  // says nothing more.
  const Parsed over = parse("Ga=t;AAAAAAAAAAAA", 8);
  EXPECT_FALSE(over.command);
  EXPECT_THAT(over.lines, ElementsAre(protocolError("OutOfMemory")));
}

TEST(ApcHandler, ThePayloadGrowsByDoublingFromNothing) {
  nimbrel::testing::CountingAllocator counting;
  // A size key of 4 GB reserves nothing.
  const Parsed parsed = parse("Ga=t,S=4000000000;" + std::string(1000, 'A'), CommandParser::default_max_payload,
                              counting);
  ASSERT_TRUE(parsed.command);
  // 1000 characters are 250 groups of four, and each group decodes to three bytes.
  EXPECT_EQ(parsed.command->data.size(), 750u);
  // 1024 is the first of the doubled sizes that holds 1000 characters, so the five growth steps
  // use up the whole count and leave none for a separate buffer to decode into.
  EXPECT_LE(counting.allocations, 5u);  // 64, 128, 256, 512, 1024
  EXPECT_LE(parsed.command->data.capacity(), 1024u);
}

TEST(ApcHandler, AFailedAllocationDropsTheCommand) {
  nimbrel::testing::FailingAllocator failing(2);
  // 100 characters do not fit a first block of 64 bytes, so the payload has to grow while it is
  // being received.
  const Parsed parsed = parse("Ga=t;" + std::string(100, 'A'), CommandParser::default_max_payload, failing);
  EXPECT_FALSE(parsed.command);
  // Running out of memory is reported under the same error name as a payload over its limit.
  EXPECT_THAT(parsed.lines, ElementsAre(protocolError("OutOfMemory")));
  // The block held when the growth failed must have been given back along with the parser.
  EXPECT_EQ(failing.live_bytes, 0u);
}

TEST(ApcHandler, StringsOfOtherKindsAreIgnored) {
  // Just an upper-case 'G' in first place counts: "g" differs in case, " G" has it second, and
  // "Hello;a=t" carries a valid-looking pair that must not be read. The empty string ends while
  // the handler still waits for its first byte.
  for (const std::string_view text : {"", "X", "g", "Hello;a=t", " G"}) {
    const Parsed parsed = parse(text);
    EXPECT_FALSE(parsed.command) << text;
    EXPECT_THAT(parsed.lines, IsEmpty()) << text;
  }
}

TEST(ApcHandler, AStringThatNeverEndedIsReleasedByTheNext) {
  nimbrel::testing::CountingAllocator counting;
  nimbrel::testing::LogCapture log;
  apc::Handler handler;
  handler.start();
  // The string is left open on purpose, with payload bytes already stored and no call to
  // complete().
  for (const char c : std::string_view("Ga=t;AAAAAAAA")) handler.feed(counting, std::uint8_t(c));
  EXPECT_GT(counting.live_bytes, 0u);
  handler.start();
  // The memory has to be gone as soon as start() returns, before the next string's first byte
  // arrives.
  EXPECT_EQ(counting.live_bytes, 0u);
  EXPECT_EQ(handler.state(), apc::Handler::State::identify);
  for (const char c : std::string_view("Gi=4")) handler.feed(counting, std::uint8_t(c));
  const std::optional<Command> command = handler.complete();
  ASSERT_TRUE(command);
  // The second string names no action and still yields a transmission, the default, with its own
  // id and nothing left over from the first.
  EXPECT_EQ(command->transmission()->image_id, 4u);
  // An end without a start finds nothing.
  EXPECT_FALSE(handler.complete());
  // Neither dropping the unfinished string nor the stray end counts as an error, so nothing is
  // logged.
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST(CommandParser, StoresSignedValuesAsTheirBits) {
  CommandParser parser(heapAllocator(), CommandParser::default_max_payload);
  // The parser is used directly here, so there is no leading 'G', which the handler would have
  // kept to itself. The last comma ends the pair "a=T" and takes the parser back to waiting for a
  // key.
  for (const char c : std::string_view("z=-5,x=1_000,a=T,")) ASSERT_TRUE(parser.feed(std::uint8_t(c)));
  EXPECT_EQ(parser.map().i32('z'), -5);
  // Reading the stored bits of -5 as unsigned gives 2^32 - 5, which is 4294967291 or 0xFFFFFFFB.
  EXPECT_EQ(parser.map().u32('z'), 0xFFFFFFFBu);
  EXPECT_EQ(parser.map().u32('x'), 1000u);
  EXPECT_EQ(parser.map().u32('a'), 84u);
  EXPECT_EQ(parser.subState(), CommandParser::SubState::key);
}

}  // namespace
}  // namespace nimbrel::terminal::kitty::graphics
