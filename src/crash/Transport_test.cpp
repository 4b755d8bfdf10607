/*
 * Runs transport() against a temporary home and checks both what is left in the crash folder and
 * the exact log lines. Fixture points the environment at that home, and keptFiles() reads the
 * folder back as names, bytes and permissions. The log is captured from just before the call,
 * because its lines are compared as a complete list.
 */
#include "crash/Transport.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::crash {
namespace {

namespace fs = std::filesystem;

using namespace std::string_literals;

// Holds payloads that reading line by line would break: the event's 7 bytes contain a line feed,
// and the attachment's 4 begin with a null byte. The s suffix keeps the whole length, where a
// conversion from a plain literal would stop at that null.
const std::string event_with_attachment =
    "{\"event_id\":\"9ec79c33ec9942ab8353589fcb2e04dc\"}\n"
    "{\"type\":\"event\",\"length\":7}\nabc\ndef\n"
    "{\"type\":\"attachment\",\"length\":4,\"filename\":\"maps.txt\"}\n\0\1\2\3\n"s;

struct Kept {
  std::string name;
  std::string bytes;
  fs::perms permissions;
};

std::vector<Kept> keptFiles(const fs::path& folder) {
  std::vector<Kept> kept;
  // A folder that was never made counts as empty; directory_iterator would throw on it.
  if (!fs::exists(folder)) return kept;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    kept.push_back({entry.path().filename().string(), bytes.str(), entry.status().permissions()});
  }
  return kept;
}

struct Fixture {
  testing::TemporaryDirectory home;
  platform::testing::TestEnvironment environment;
  // Declared after home, which it is built from, since members are initialised in order of
  // declaration.
  fs::path folder = home.path() / "state/nimbrel/crash";

  Fixture() { environment.variables = {{"HOME", home.path().string()}, {"XDG_STATE_HOME", home / "state"}}; }
};

TEST(Transport, KeepsAnEnvelopeWithAnEventWholeAsAFileOfTheUsersAlone) {
  Fixture f;
  testing::LogCapture captured;
  transport(heapAllocator(), f.environment, event_with_attachment);

  const std::vector<Kept> kept = keptFiles(f.folder);
  // Must stop the test on failure, because kept[0] is read next.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      kept[0].name, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.nimbrelcrash")))
      << kept[0].name;
  EXPECT_EQ(kept[0].bytes, event_with_attachment);
  EXPECT_EQ(kept[0].permissions, fs::perms::owner_read | fs::perms::owner_write);
  // The folder too is closed to others: owner_all is mode 0700, while the file has 0600.
  EXPECT_EQ(fs::status(f.folder).permissions(), fs::perms::owner_all);
  EXPECT_THAT(captured.lines(),
              ::testing::ElementsAre("warning(sentry): crash report written to disk path=" + (f.folder / kept[0].name).string()));
}

TEST(Transport, DropsWhatHoldsNoEventAndWarnsOfWhatItCannotKeep) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string line;
  };
  // The lengths are wrong in different ways. 99 asks for more than the 3 bytes that follow, and 1
  // ends the payload after the opening brace, where a closing brace stands instead of a line feed.
  const Case cases[] = {
      {"a session alone", "{}\n{\"type\":\"session\",\"length\":2}\n{}\n",
       "info(sentry): sentry envelope does not contain crash, discarding"},
      {"length -1", "{}\n{\"type\":\"event\",\"length\":-1}\n{}\n",
       "warning(sentry): failed to persist crash report err=error.EnvelopeItemLengthMalformed"},
      {"a short payload", "{}\n{\"type\":\"event\",\"length\":99}\n{}\n",
       "warning(sentry): failed to persist crash report err=error.EnvelopeItemPayloadTooShort"},
      {"no line feed after the payload", "{}\n{\"type\":\"event\",\"length\":1}\n{}\n",
       "warning(sentry): failed to persist crash report err=error.EnvelopeItemPayloadNoNewline"},
      {"a header that is not an object", "\"event\"\n{\"type\":\"event\",\"length\":2}\n{}\n",
       "warning(sentry): failed to persist crash report err=error.EnvelopeMalformedHeaders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new home for each case, so a file wrongly kept by one cannot be blamed on the next.
    Fixture f;
    testing::LogCapture captured;
    transport(heapAllocator(), f.environment, c.bytes);
    EXPECT_THAT(captured.lines(), ::testing::ElementsAre(c.line));
    EXPECT_TRUE(keptFiles(f.folder).empty());
  }
}

TEST(Transport, WarnsWhenTheCrashFolderCannotBeMade) {
  Fixture f;
  // The temporary stream closes the file at the end of this statement, before transport() runs.
  // With a plain file at state, no folder can be made beneath it, hence NotDir.
  std::ofstream(f.home / "state") << "a file where the folder would be";
  testing::LogCapture captured;
  transport(heapAllocator(), f.environment, event_with_attachment);
  EXPECT_THAT(captured.lines(),
              ::testing::ElementsAre("warning(sentry): failed to persist crash report err=error.NotDir"));
}

}  // namespace
}  // namespace nimbrel::crash
