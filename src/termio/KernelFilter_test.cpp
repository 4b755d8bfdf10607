/*
 * Runs byte chunks through the filter and compares what stays with what is removed, then checks
 * the log file that such lines can be written to. A Recorder stands at the filter's output, and
 * filtered() gives each run a fresh filter, so no held bytes carry over between runs. The table in
 * cases() serves both the whole-chunk test and the test that cuts the input at every position. The
 * filter has no flush call, so those two tests send a final line feed to release what is still
 * held.
 */
#include "termio/KernelFilter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "termio/KernelBroadcastLog.h"

namespace nimbrel::termio {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct Recorder final : KernelFilter::Sink {
  void feed(std::span<const std::uint8_t> bytes) noexcept override {
    output.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void broadcast(std::string_view line) noexcept override { lines.emplace_back(line); }

  std::string output;
  std::vector<std::string> lines;
};

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Bytes the filter still holds after the last chunk are missing from the output: the single chunk
// "\nnfs" gives just "\n".
Recorder filtered(const std::vector<std::string_view>& chunks) {
  KernelFilter filter;
  Recorder recorder;
  for (const std::string_view chunk : chunks) filter.process(bytesOf(chunk), recorder);
  return recorder;
}

// Here output is the input without its broadcast lines, and without the line feed the tests add at
// the end.
struct Case {
  std::string_view name;
  std::string input;
  std::string output;
  std::vector<std::string> lines;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"a broadcast between two lines",
       "ls\r\nnfs server fs1:/vol: not responding\r\nok\r\n",
       "ls\r\nok\r\n",
       {"nfs server fs1:/vol: not responding"}},
      {"both endings, line feeds alone, at the very start",
       "nfs server a is alive again\nx\nnfs server b not responding\n",
       "x\n",
       {"nfs server a is alive again", "nfs server b not responding"}},
      {"another ending stays", "nfs server fs1: busy\r\nok\r\n", "nfs server fs1: busy\r\nok\r\n", {}},
      {"a line too short for an ending", "nfs server  responding\n", "nfs server  responding\n", {}},
      {"two in a row, then a prompt",
       "$ \r\nnfs server a not responding\r\nnfs server a is alive again\r\n$ ",
       "$ \r\n$ ",
       {"nfs server a not responding", "nfs server a is alive again"}},
      {"no marker at all", std::string(3000, 'x') + "\r\nnfs", std::string(3000, 'x') + "\r\nnfs", {}},
  };
  return all;
}

TEST(KernelFilter, OneChunkLosesExactlyTheBroadcastLines) {
  for (const Case& c : cases()) {
    const Recorder recorder = filtered({c.input});
    // An unfinished line or marker start stays held until more arrives.
    const Recorder flushed = filtered({c.input, "\n"});
    EXPECT_EQ(flushed.output, c.output + "\n") << c.name;
    EXPECT_THAT(flushed.lines, ElementsAreArray(c.lines)) << c.name;
    EXPECT_TRUE(c.output.starts_with(recorder.output)) << c.name;
  }
}

// A broadcast line that starts a line is found however the reads cut it.
TEST(KernelFilter, EverySplitGivesTheSameOutput) {
  for (const Case& c : cases()) {
    const std::string_view input = c.input;
    // The first and last positions give an empty chunk, which the filter ignores. Cutting the
    // first case at 7 sends "ls\r\nnfs": "ls\r\n" is fed at once and "nfs" waits to be joined with
    // the rest.
    for (std::size_t split = 0; split <= input.size(); ++split) {
      const Recorder recorder = filtered({input.substr(0, split), input.substr(split), "\n"});
      EXPECT_EQ(recorder.output, c.output + "\n") << c.name << " split at " << split;
      EXPECT_THAT(recorder.lines, ElementsAreArray(c.lines)) << c.name << " split at " << split;
    }
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < input.size(); ++i) bytes.push_back(input.substr(i, 1));
    bytes.push_back("\n");
    EXPECT_EQ(filtered(bytes).output, c.output + "\n") << c.name << " byte by byte";
  }
}

// A complete marker is looked for anywhere in a line, so the removal runs from the marker through
// the line feed and the next prompt joins the kept text. Only a partial marker has to stand at a
// line start to be held.
TEST(KernelFilter, TextBeforeTheMarkerStaysWhenTheLineArrivesWhole) {
  const Recorder recorder = filtered({"$ echo nfs server x is alive again\r\n$ "});
  EXPECT_EQ(recorder.output, "$ echo $ ");
  EXPECT_THAT(recorder.lines, ElementsAre("nfs server x is alive again"));
}

// In "abc nfs" a space comes before the "nfs", so it does not begin a line and is fed at once.
// After the line feed the same three letters are held.
TEST(KernelFilter, AMarkerStartInsideALineIsNotHeld) {
  Recorder recorder;
  KernelFilter filter;
  filter.process(bytesOf("abc nfs"), recorder);
  EXPECT_EQ(recorder.output, "abc nfs");
  filter.process(bytesOf("\r\nnfs"), recorder);
  EXPECT_EQ(recorder.output, "abc nfs\r\n");
}

TEST(KernelFilter, AnUnfinishedLineIsReleasedPastTheLimits) {
  // More than 1024 bytes after the marker without a line feed.
  const std::string long_line = "nfs server " + std::string(KernelFilter::max_held, 'x');
  // The limit counts the marker as well: 11 + 1024 = 1035 bytes, above max_held.
  EXPECT_EQ(filtered({"\n" + long_line}).output, "\n" + long_line);
  // A held piece and a chunk too large to join.
  const std::string large(KernelFilter::max_combined, 'y');
  // The 8 held bytes and 17408 more exceed max_combined, so both are fed unscanned, the held ones
  // first to keep the order.
  EXPECT_EQ(filtered({"\nnfs serv", large}).output, "\nnfs serv" + large);
  // A chunk with a marker too large to copy passes whole.
  const std::string broadcast = "nfs server a not responding\n" + large;
  EXPECT_EQ(filtered({broadcast}).output, broadcast);
}

TEST(KernelBroadcastLog, LinesGoToTheStateFolderWithTheirTime) {
  nimbrel::testing::TemporaryDirectory state;
  platform::testing::TestEnvironment environment;
  environment.variables = {{"XDG_STATE_HOME", state.path().string()}};
  {
    KernelBroadcastLog log(environment);
    log.append("nfs server a not responding");
    log.append(std::string(2000, 'z'));
  }
  std::ifstream file(state / "vorlix/kernel-broadcasts.log");
  std::string first;
  std::string second;
  ASSERT_TRUE(std::getline(file, first) && std::getline(file, second));
  EXPECT_TRUE(std::regex_match(first, std::regex(R"(\[\d{13}\] nfs server a not responding)"))) << first;
  // The first space ends the stamp, so what follows it is the line as it was cut.
  EXPECT_EQ(second.substr(second.find(' ') + 1), std::string(KernelBroadcastLog::max_line, 'z'));
}

TEST(KernelBroadcastLog, ALogThatCannotOpenIsGivenUpOnce) {
  platform::testing::TestEnvironment homeless;
  // A zero return with no entry found is how getpwuid_r reports an unknown user, so this lookup
  // yields no home directory.
  homeless.accounts = [](uid_t, ::passwd&, std::span<char>, ::passwd*& found) {
    found = nullptr;
    return 0;
  };
  nimbrel::testing::LogCapture captured;
  KernelBroadcastLog log(homeless);
  log.append("nfs server a not responding");
  // The second append finds given_up_ set and returns before trying again, hence the single
  // warning expected.
  log.append("nfs server a is alive again");
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning(kernel_filter): could not open kernel broadcast log err=error.NoHomeDir"));
}

}  // namespace
}  // namespace nimbrel::termio
