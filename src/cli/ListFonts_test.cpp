/*
 * Runs the whole list-fonts action on the tests' own fonts and compares its exit status, its
 * output and, for names that do not fit, the log. The fixture's run() builds the arguments,
 * catches the output in a memory file and returns both results as an Outcome. The failure tests
 * make options, memory, face opening and writing fail, and except for the write failure they
 * require that nothing was printed.
 */
#include "cli/ListFonts.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/FontFixtures.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"
#include "support/TestAllocators.h"

namespace nimbrel::cli::listFonts {
namespace {

using ::testing::ElementsAre;

// The monospace fonts of the tests' font folders, sorted byte by byte:
// "nimbrel lowercase" last, though it would come third if case were ignored.
constexpr std::string_view all_monospace =
    "DejaVu Sans Mono\n  DejaVu Sans Mono\n  DejaVu Sans Mono Bold\n\n"
    "JetBrains Mono\n  JetBrains Mono Bold\n  JetBrains Mono Bold Italic\n  JetBrains Mono Italic\n"
    "  JetBrains Mono Regular\n\n"
    "Nimbrel Mono\n  Nimbrel Mono Regular\n\n"
    "Noto Color Emoji\n  Noto Color Emoji\n\n"
    "nimbrel lowercase\n  nimbrel lowercase Regular\n\n";

struct Outcome {
  Result<std::uint8_t> status;
  std::string out;
};

class ListFontsTest : public ::testing::Test {
 protected:
  // `words` leaves out the program name, which is put in front here. With `output` at -1 the
  // action writes to the memory file; given a descriptor it writes there instead, and the returned
  // text is empty.
  Outcome run(std::vector<const char*> words, Allocator& allocator = heapAllocator(), int output = -1) {
    words.insert(words.begin(), "vorlix");
    // The arguments come from the heap, not from `allocator`, so that a failing allocator strikes
    // the action's own allocations and not this setup.
    auto arguments = platform::ArgIterator::init(heapAllocator(), words);
    EXPECT_TRUE(arguments);
    const int memory = ::memfd_create("out", 0);
    const Result<std::uint8_t> status = listFonts::run(
        allocator, std::move(*arguments), {*system_, testing::fontconfig_file}, output >= 0 ? output : memory);
    // Opening the descriptor's /proc path gives a new file position at the start. The memory
    // file's own position stands after the bytes just written, and reading on from there would
    // find nothing.
    const std::string out = testing::readFile("/proc/self/fd/" + std::to_string(memory));
    ::close(memory);
    return {status, out};
  }

  // gtest builds a new fixture for each test, so a face failure set in one test does not reach
  // another.
  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
};

TEST_F(ListFontsTest, ListsWhatTheOptionsAskFor) {
  struct Case {
    std::vector<const char*> words;
    std::string_view out;
    const char* reason;
  };
  const Case cases[] = {
      {{"+list-fonts"}, all_monospace, "no family: monospace only, sorted"},
      {{"+list-fonts", "--family="}, all_monospace, "an empty family is none"},
      {{"+list-fonts", "--bold=false"}, all_monospace, "a flag turned off"},
      {{"+list-fonts", "--bold="}, all_monospace, "a flag back at its default"},
      {{"+list-fonts", "--family=Nimbrel Discovery", "--family="}, all_monospace, "the later word wins"},
      {{"+list-fonts", "--bold"},
       "DejaVu Sans Mono\n  DejaVu Sans Mono Bold\n\nJetBrains Mono\n  JetBrains Mono Bold\n"
       "  JetBrains Mono Bold Italic\n\n",
       "bold filters"},
      {{"--italic", "+list-fonts"},
       "JetBrains Mono\n  JetBrains Mono Bold Italic\n  JetBrains Mono Italic\n\n",
       "options before the action word count too"},
      {{"+list-fonts", "+other", "--bold=t", "--italic=1"},
       "JetBrains Mono\n  JetBrains Mono Bold Italic\n\n",
       "plus words are passed over"},
      {{"+list-fonts", "--family=Nimbrel Discovery"},
       "Nimbrel Discovery\n  Nimbrel Discovery Regular\n  Nimbrel Discovery Semibold\n  Nimbrel Discovery Bold\n"
       "  Nimbrel Discovery Italic\n\n",
       "a family: its faces in ranking order, not sorted, and not only monospace"},
      {{"+list-fonts", "--family=Nimbrel Discovery", "--bold"},
       "Nimbrel Discovery\n  Nimbrel Discovery Bold\n\n",
       "a family's bold faces"},
      {{"+list-fonts", "--family=Nimbrel Discovery", "--style=Italic"},
       "Nimbrel Discovery\n  Nimbrel Discovery Italic\n\n",
       "a family's faces of a style"},
      {{"+list-fonts", "--family=nameless"}, "unknown\n  Nimbrel Nameless Regular\n\n", "a face without a family"},
      {{"+list-fonts", "--family=No Such Family"}, "", "nothing found, nothing printed"},
  };
  // Finding no fonts is a success too: the status is 0 and the output empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const Outcome outcome = run(c.words);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, c.out);
  }
}

TEST_F(ListFontsTest, FacesWhoseNamesDoNotFitAreLoggedAndLeftOut) {
  testing::LogCapture log;
  // The regular face's full name is 1100 letters long; the bold one's fits.
  Outcome outcome = run({"+list-fonts", "--family=Nimbrel Long Name"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "Nimbrel Long Name\n  Nimbrel Long Name Bold\n\n");
  // A name too long for the buffer is reported as OutOfMemory. It goes to the log only, so the
  // status above is still 0.
  EXPECT_THAT(log.lines(), ElementsAre("error(list_fonts): failed to get font name: error.OutOfMemory"));

  log.clear();
  // Here the family name itself is too long, so the face is dropped before its own name is asked
  // for and no family line appears. The string has to outlive the call, since the words hold only
  // its pointer.
  const std::string family = "--family=" + std::string(2000, 'N');
  outcome = run({"+list-fonts", family.c_str()});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_THAT(log.lines(), ElementsAre("error(list_fonts): failed to get font family name: error.OutOfMemory"));
}

TEST_F(ListFontsTest, BadOptionsEndTheActionBeforeAnyOutput) {
  struct Case {
    std::vector<const char*> words;
    Error error;
  };
  // Words are read in order and the first one that ends parsing decides the error: "--size=12"
  // before "-h" gives InvalidField, while "--help" before "--size=12" gives ActionHelpRequested.
  const Case cases[] = {
      {{"+list-fonts", "--family"}, Error::ValueRequired},
      {{"+list-fonts", "JetBrains Mono"}, Error::InvalidField},
      {{"+list-fonts", "--size=12"}, Error::InvalidField},
      {{"+list-fonts", "--Family=JetBrains Mono"}, Error::InvalidField},
      {{"+list-fonts", "--bold=yes"}, Error::InvalidValue},
      {{"+list-fonts", "--size=12", "-h"}, Error::InvalidField},
      {{"+list-fonts", "--bold", "--help", "--size=12"}, Error::ActionHelpRequested},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    const Outcome outcome = run(c.words);
    EXPECT_EQ(outcome.status, fail(c.error));
    EXPECT_EQ(outcome.out, "");
  }
}

TEST_F(ListFontsTest, FailuresBeforeWritingPrintNothing) {
  // Every allocation of the options, discovery and the listing, failed in
  // turn: OutOfMemory with nothing printed, until the whole list comes out.
  for (std::size_t n = 1;; ++n) {
    testing::FailingAllocator allocator(n);
    const Outcome outcome = run({"+list-fonts", "--family=Nimbrel Discovery"}, allocator);
    if (outcome.status) {
      EXPECT_THAT(outcome.out, ::testing::StartsWith("Nimbrel Discovery\n  Nimbrel Discovery Regular\n"));
      break;
    }
    EXPECT_EQ(outcome.status, fail(Error::OutOfMemory)) << n;
    // Holds because the listing is gathered completely before the first byte is written.
    EXPECT_EQ(outcome.out, "") << n;
  }

}

TEST_F(ListFontsTest, AFaceThatCannotBeOpenedEndsTheListing) {
  // The first run measures how many faces a full listing opens. Failing the face with that number
  // in a second, equal run strikes the last one, after the earlier faces were collected.
  const std::uint64_t before = system_->facesOpened();
  // A run cut short would give too small a count, so the test stops here if it fails.
  ASSERT_EQ(run({"+list-fonts"}).status, 0);
  // Ranking opens faces first; the last face opened is the last handed out.
  system_->failFaceCreation(system_->facesOpened() - before);
  const Outcome outcome = run({"+list-fonts"});
  // Unlike a name that cannot be read, an error from the discovery iterator is passed on and ends
  // the action. The faces already collected are not printed.
  EXPECT_EQ(outcome.status, fail(Error::OutOfMemory));
  EXPECT_EQ(outcome.out, "");
}

TEST_F(ListFontsTest, AFailedWriteIsWriteFailed) {
  // Writing to a descriptor opened only for reading fails in the system call, so the action gets
  // through discovery and fails at its output.
  const int read_only = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(run({"+list-fonts"}, heapAllocator(), read_only).status, fail(Error::WriteFailed));
  ::close(read_only);
}

}  // namespace
}  // namespace nimbrel::cli::listFonts
