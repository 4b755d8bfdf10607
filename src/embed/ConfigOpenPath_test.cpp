/*
 * Runs openConfigPath against real files below a temporary home. Candidates points the environment
 * there, maps each of the four candidates to its expected path, and puts files, empty files or
 * FIFOs in place before the call. The tests then compare the path chosen, the mode and size of a
 * file that had to be made, and the result when a candidate can't be examined. A returned string
 * belongs to the test, which frees it with nimbrel_string_free.
 */
#include "embed/ConfigOpenPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::embed {
namespace {

namespace fs = std::filesystem;

// In search order: A and B lie in the application-support folder, C and D in the XDG configuration
// folder, the preferred name first in each pair.
enum class Candidate { A, B, C, D };
enum class Content { none, empty, text, fifo };

// The four candidates below a temporary home, with the data and
// configuration folders of the XDG rules there.
class Candidates {
 public:
  // With all three set, the lookups resolve inside the temporary folder and leave the user's own
  // configuration out of play.
  Candidates() {
    environment.variables["HOME"] = home.path().string();
    environment.variables["XDG_DATA_HOME"] = (home.path() / "data").string();
    environment.variables["XDG_CONFIG_HOME"] = (home.path() / "config").string();
  }

  // The paths are spelled out here and not taken from config::defaultFilePath, so a change in that
  // function's result shows up as a failure.
  fs::path path(Candidate candidate) const {
    switch (candidate) {
      case Candidate::A:
        return home.path() / "data/com.tobrennik.nimbrel/config.nimbrel";
      case Candidate::B:
        return home.path() / "data/com.tobrennik.nimbrel/config";
      case Candidate::C:
        return home.path() / "config/nimbrel/config.nimbrel";
      case Candidate::D:
        return home.path() / "config/nimbrel/config";
    }
    return {};
  }

  void put(Candidate candidate, Content content) const {
    const fs::path file = path(candidate);
    fs::create_directories(file.parent_path());
    // Handled before the stream below, because opening a FIFO for writing blocks until a reader
    // appears.
    if (content == Content::fifo) {
      // A failing ASSERT returns from put alone; the calling test carries on.
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      return;
    }
    // Opening the stream already creates the file, so writing an empty text leaves one of size 0.
    std::ofstream(file) << (content == Content::text ? "font-size = 12\n" : "");
  }

  testing::TemporaryDirectory home;
  platform::testing::TestEnvironment environment;
};

TEST(ConfigOpenPath, TheFirstNonEmptyFileElseTheFirstFileElseTheFirstCandidate) {
  // In the first row B has size 0 and is remembered, then D has 15 bytes and wins. A FIFO reports
  // size 0, so it ranks as an empty file: passed over for a later file with content, named when it
  // is alone.
  const struct {
    const char* reason;
    std::vector<std::pair<Candidate, Content>> present;
    Candidate chosen;
  } cases[] = {
      {"an empty B and a non-empty D", {{Candidate::B, Content::empty}, {Candidate::D, Content::text}}, Candidate::D},
      {"only an empty B", {{Candidate::B, Content::empty}}, Candidate::B},
      {"nothing at all", {}, Candidate::A},
      {"a non-empty file wins over earlier empty ones",
       {{Candidate::A, Content::empty}, {Candidate::C, Content::text}, {Candidate::D, Content::text}}, Candidate::C},
      {"the first empty one without a non-empty one", {{Candidate::C, Content::empty}, {Candidate::D, Content::empty}},
       Candidate::C},
      {"a FIFO is looked at, never opened", {{Candidate::A, Content::fifo}, {Candidate::D, Content::text}},
       Candidate::D},
      {"a lone FIFO is named but left alone", {{Candidate::B, Content::fifo}}, Candidate::B},
  };
  for (const auto& c : cases) {
    // A fresh home for each row, so files of one row can't sway the next.
    const Candidates candidates;
    for (const auto& [candidate, content] : c.present) candidates.put(candidate, content);
    const Result<nimbrel_string_s> path = openConfigPath(heapAllocator(), candidates.environment);
    ASSERT_TRUE(path) << c.reason;
    EXPECT_TRUE(path->sentinel) << c.reason;
    EXPECT_EQ(std::string(path->ptr, path->len), candidates.path(c.chosen).string()) << c.reason;
    // The terminator lies one past len, which does not count it; the sentinel flag checked above
    // is what permits this read.
    EXPECT_EQ(path->ptr[path->len], '\0') << c.reason;
    nimbrel_string_free(*path);
  }
}

TEST(ConfigOpenPath, TheFirstCandidateIsMadeEmptyWithItsFoldersAndAnExistingFileIsLeftAsItIs) {
  const Candidates candidates;
  // The mask is process-wide and decides the new file's mode: 0666 without 022 is 0644. It is put
  // back after the second call.
  const mode_t mask = ::umask(022);
  const Result<nimbrel_string_s> made = openConfigPath(heapAllocator(), candidates.environment);
  ASSERT_TRUE(made);
  nimbrel_string_free(*made);
  const fs::path a = candidates.path(Candidate::A);
  ASSERT_TRUE(fs::is_regular_file(a));
  EXPECT_EQ(fs::file_size(a), 0u);
  EXPECT_EQ(fs::status(a).permissions(), fs::perms(0644));

  // 15 bytes. The same size after the second call shows that the file was neither truncated nor
  // replaced.
  std::ofstream(a) << "font-size = 12\n";
  const Result<nimbrel_string_s> again = openConfigPath(heapAllocator(), candidates.environment);
  ::umask(mask);
  ASSERT_TRUE(again);
  nimbrel_string_free(*again);
  EXPECT_EQ(fs::file_size(a), 15u);
}

TEST(ConfigOpenPath, ACandidateThatCannotBeLookedAtEndsTheSearch) {
  const Candidates candidates;
  // D would be chosen if the search went on past A, so a failure proves that it stopped there.
  candidates.put(Candidate::D, Content::text);
  // A link to itself: looking at A fails with something other than absence.
  const fs::path a = candidates.path(Candidate::A);
  fs::create_directories(a.parent_path());
  // Following the link fails with ELOOP, which is not among the errors that sizeAt takes for
  // absence.
  fs::create_symlink(a, a);
  const Result<nimbrel_string_s> path = openConfigPath(heapAllocator(), candidates.environment);
  EXPECT_FALSE(path);
}

}  // namespace
}  // namespace nimbrel::embed
