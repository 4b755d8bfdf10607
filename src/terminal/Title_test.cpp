// Cutting long titles between characters, storing them through the stream's
// handler, and the title report with its controls left out.

#include "terminal/Title.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/TestWriters.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The byte lengths matter: the cases below place these characters at exact offsets around the
// 1024-byte limit.
const std::string euro = "\u20ac";          // 3 bytes
const std::string e_acute = "\u00e9";       // 2 bytes
const std::string grinning = "\U0001F600";  // 4 bytes

// Each letter is one byte, so `count` is also the byte offset of whatever is appended.
std::string as(std::size_t count) { return std::string(count, 'a'); }

struct CutCase {
  std::string name;
  std::string title;
  std::size_t kept;  // bytes left after the cut
};

class TitleCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TitleCut, EndsAtTheLastBoundaryWithinTheLimit) {
  const std::string& title = GetParam().title;
  // The expected value is a prefix of the same title, so changed bytes would fail as well as a
  // wrong length.
  EXPECT_EQ(cutAtCharacterBoundary(title, max_title_length), std::string_view(title).substr(0, GetParam().kept));
}

// With 1022 letters the euro fills bytes 1022 to 1024. The cut starts at 1024, steps back over the
// continuation bytes there and at 1023, and stops at the lead byte, keeping 1022. With 1024
// letters, byte 1024 is already a lead byte, so the cut stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleCut,
    ::testing::Values(CutCase{"Ascii1023Whole", as(1023), 1023}, CutCase{"Ascii1024Whole", as(1024), 1024},
                      CutCase{"Ascii1025CutTo1024", as(1025), 1024},
                      CutCase{"EuroEndingAt1023Whole", as(1020) + euro, 1023},
                      CutCase{"EuroEndingAt1024Whole", as(1021) + euro, 1024},
                      CutCase{"EuroAcrossTheCutGoes", as(1022) + euro, 1022},
                      CutCase{"EuroLastByteAcrossTheCutGoes", as(1022) + euro + "b", 1022},
                      CutCase{"TwoByteAcrossTheCutGoes", as(1023) + e_acute, 1023},
                      CutCase{"TwoByteAfterTheCutGoes", as(1024) + e_acute, 1024},
                      CutCase{"FourByteAcrossTheCutGoes", as(1021) + grinning, 1021},
                      CutCase{"FourByteEndingAt1024Whole", as(1020) + grinning + "b", 1024}),
    [](const auto& info) { return info.param.name; });

// -- Through the handler --------------------------------------------------

TEST(StreamTitle, LongTitleIsCutWithOneWarning) {
  StreamTerminal t;
  // A static can be used by a lambda that captures nothing. It keeps its value if the test runs
  // again in the same process, hence the reset on the next line.
  static int changes = 0;
  changes = 0;
  t.handler().title_changed = [](StreamHandler&) { ++changes; };
  nimbrel::testing::LogCapture captured;
  // 1022 + 3 is 1025 bytes, one over the limit, and the whole euro is lost.
  t.handler().setTitle(as(1022) + euro);
  EXPECT_EQ(t.terminal->title(), as(1022));
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning(stream_terminal): title length 1025 exceeds max length 1024, truncating"));
  EXPECT_EQ(changes, 1);
}

TEST(StreamTitle, TitleOfTheLimitStaysWholeWithoutWarning) {
  StreamTerminal t;
  nimbrel::testing::LogCapture captured;
  // 1021 + 3 is exactly 1024, which still counts as within the limit.
  t.handler().setTitle(as(1021) + euro);
  EXPECT_EQ(t.terminal->title(), as(1021) + euro);
  EXPECT_THAT(captured.lines(), IsEmpty());
}

TEST(StreamTitle, EmptyTitleEmptiesTheStoredOne) {
  StreamTerminal t;
  // A title is stored first, so the empty result can only come from the second call.
  t.handler().setTitle("vim");
  t.handler().setTitle("");
  EXPECT_EQ(t.terminal->title(), "");
}

TEST(StreamTitle, OutOfMemoryIsLoggedAndNotAnnounced) {
  // Counts what construction alone allocates. The failure is then placed one past that, so the
  // terminal is built normally and setTitle is what runs out of memory.
  const std::size_t setup = allocationsOf([](Allocator& allocator) { StreamTerminal t(10, 5, allocator); });
  nimbrel::testing::FailingAllocator allocator(setup + 1, true);
  StreamTerminal t(10, 5, allocator);
  static int changes = 0;
  changes = 0;
  t.handler().title_changed = [](StreamHandler&) { ++changes; };
  nimbrel::testing::LogCapture captured;
  t.handler().setTitle("vim");
  EXPECT_EQ(t.terminal->title(), "");
  EXPECT_THAT(captured.lines(), ElementsAre("warning(stream_terminal): error setting title err=error.OutOfMemory"));
  EXPECT_EQ(changes, 0);
}

// -- The report -------------------------------------------------------------

struct ReportCase {
  std::string name;
  std::string title;
  std::string written;  // between ESC "]l" and ESC "\"
};

class TitleReportBytes : public ::testing::TestWithParam<ReportCase> {};

TEST_P(TitleReportBytes, LeavesOutControls) {
  input::testing::StringWriter writer;
  ASSERT_TRUE(TitleReport::encode(writer, GetParam().title));
  EXPECT_EQ(writer.text, "\x1b]l" + GetParam().written + "\x1b\\");
}

// The C0 title needs its explicit length of 11 because it contains a zero byte. Literals are split
// where the next letter is a hex digit, since "\x07c" would be read as one escape. Only the
// control itself is dropped: ESC goes, but "]0;x" stays as plain text. In the broken sequence,
// 0xE2 0x82 is dropped and the 'a' that broke it is decoded again as a start, so it is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleReportBytes,
    ::testing::Values(ReportCase{"Empty", "", ""}, ReportCase{"Plain", "vim " + e_acute + euro, "vim " + e_acute + euro},
                      ReportCase{"C0", std::string("a\0b\x07" "c\x1b]0;x\x1f", 11), "abc]0;x"},
                      ReportCase{"Del", "a\x7f" "b", "ab"},
                      ReportCase{"C1AsCharacters", "a\u0085b\u009bc\u009f", "abc"},
                      ReportCase{"FirstAfterC1Kept", "\u00a0" + grinning, "\u00a0" + grinning},
                      ReportCase{"LoneC1Bytes", "a\x9b" "b\x90", "ab"},
                      ReportCase{"BrokenSequenceThenCharacter", "\xe2\x82" "a" + euro, "a" + euro},
                      ReportCase{"CutOffAtTheEnd", "ab\xe2\x82", "ab"},
                      ReportCase{"Overlong", "a\xc0\x9b" "b", "ab"}),
    [](const auto& info) { return info.param.name; });

TEST(TitleReport, StopsAtTheWritersError) {
  // The three-byte opening fits into five bytes; the five bytes of the title would bring the total
  // to eight. That write fails, and the closing ESC "\" is not attempted.
  input::testing::ShortWriter writer(5);
  const Result<void> written = TitleReport::encode(writer, "title");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), Error::WriteFailed);
  EXPECT_EQ(writer.text, "\x1b]l");
}

TEST(StreamTitle, Csi21tReportsTheTitle) {
  StreamTerminal t;
  t.handler().record();
  // Asked once before a title is set, which gives a report with nothing between its opening and
  // its end.
  t.feed("\x1b[21t");
  // The ESC inside the title is left out of the report, so "[2J" comes back as ordinary
  // characters.
  t.handler().setTitle("make \x1b[2J" + euro);
  t.feed("\x1b[21t");
  EXPECT_EQ(t.handler().replies, "\x1b]l\x1b\\\x1b]lmake [2J" + euro + "\x1b\\");
}

// No record() call here, so the handler has nowhere to send the reply; the request must then pass
// without a log line.
TEST(StreamTitle, ReportWithoutWritePtyIsSilent) {
  StreamTerminal t;
  t.handler().setTitle("vim");
  nimbrel::testing::LogCapture captured;
  t.feed("\x1b[21t");
  EXPECT_THAT(captured.lines(), IsEmpty());
}

TEST(StreamTitle, ReportThatCannotBeBuiltIsLogged) {
  // The count includes storing the title, so the failure falls on the allocation after it, made
  // while the report is built.
  const std::size_t setup = allocationsOf([](Allocator& allocator) {
    StreamTerminal t(10, 5, allocator);
    t.handler().setTitle("vim");
  });
  nimbrel::testing::FailingAllocator allocator(setup + 1, true);
  StreamTerminal t(10, 5, allocator);
  t.handler().record();
  t.handler().setTitle("vim");
  nimbrel::testing::LogCapture captured;
  t.feed("\x1b[21t");
  EXPECT_EQ(t.handler().replies, "");
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning(stream_terminal): error encoding size report err=error.OutOfMemory"));
}

}  // namespace
}  // namespace nimbrel::terminal
