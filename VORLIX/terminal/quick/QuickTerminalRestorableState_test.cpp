/*
 * Exercises the state's JSON form in three ways: a round trip through text, decoding after a
 * change to a good state, and the versioned wrapper with its log lines. All start from sample,
 * which builds a fresh state with two panes, a focused surface and one display entry. The round
 * trip also compares single fields with literals, so a change of the stored form shows even when
 * encode and decode still agree with each other.
 */
#include "terminal/quick/QuickTerminalRestorableState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/LogCapture.h"

namespace vorlix {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// Two leaves under one split; the second has a null pwd, which the tree check has to accept as it
// does a string.
const Json tree = Json::parse(R"({"version": 1, "root": {"split": {"direction": {"horizontal": {}}, "ratio": 0.5,
    "left": {"view": {"pwd": "/tmp", "uuid": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "title": "a"}},
    "right": {"view": {"pwd": null, "uuid": "0E0B1A3C-1111-4222-8333-444455556666", "title": "b"}}}}})");

QuickTerminalRestorableState sample() {
  // Whole microseconds, because the coded time has six fraction digits; a finer time would not
  // come back equal.
  const QuickTerminalScreenStateCache::Clock::time_point seen{1'766'000'000'123'456us};
  return {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
          tree,
          {{*UUID::fromString("1B4DB7EB-4057-5DDF-91E0-36DEC72071F5"), {{{0, 600}, {1600, 400}}, {1600, 1000}, 2, seen}}}};
}

// Keeps the order of logging and matches the level exactly, so comparing the full list also
// catches an extra line.
std::vector<std::string> linesAt(const testing::LogCapture& log, LogLevel level) {
  std::vector<std::string> lines;
  for (const testing::LogEntry& entry : log.entries()) {
    if (entry.level == level) lines.push_back(entry.message);
  }
  return lines;
}

TEST(QuickTerminalRestorableState, RoundTripsThroughJsonText) {
  const QuickTerminalRestorableState state = sample();
  // Dumping and parsing again covers the text form too, where a comparison of values in memory
  // would miss anything lost in writing the numbers out.
  const Json written = Json::parse(state.encode().dump());
  const Json& entry = written["internalState"]["screenStateEntries"]["1B4DB7EB-4057-5DDF-91E0-36DEC72071F5"];
  EXPECT_EQ(entry["frame"], Json::parse("[0, 600, 1600, 400]"));
  EXPECT_EQ(entry["screenSize"], Json::parse("[1600, 1000]"));
  EXPECT_EQ(entry["lastSeen"], "2025-12-17T19:33:20.123456Z");
  EXPECT_EQ(QuickTerminalRestorableState::decode(written), state);
  EXPECT_TRUE(state.hasPanes());
}

TEST(QuickTerminalRestorableState, ReadingNeedsEveryKeyButTheFocusedSurface) {
  const Json whole = sample().encode();
  struct Case {
    const char* what;
    // Edits a coded state in place; `decodes` tells whether the result must still be readable.
    std::function<void(Json&)> change;
    bool decodes;
  };
  // The sample has a single display entry, so begin reaches it without naming its key. Three
  // numbers fail because a frame must have exactly four.
  const Case cases[] = {
      {"whole", [](Json&) {}, true},
      {"no focused surface", [](Json& j) { j["internalState"].erase("focusedSurface"); }, true},
      {"no entries", [](Json& j) { j["internalState"].erase("screenStateEntries"); }, false},
      {"no tree", [](Json& j) { j["internalState"].erase("surfaceTree"); }, false},
      {"a pane without its uuid",
       [](Json& j) { j["internalState"]["surfaceTree"]["root"]["split"]["left"]["view"].erase("uuid"); }, false},
      {"an entry without lastSeen",
       [](Json& j) { j["internalState"]["screenStateEntries"].begin()->erase("lastSeen"); }, false},
      {"a frame of three numbers",
       [](Json& j) { j["internalState"]["screenStateEntries"].begin().value()["frame"] = {1, 2, 3}; }, false},
      {"an entry keyed by no UUID",
       [](Json& j) { j["internalState"]["screenStateEntries"]["DP-1"] = Json::object(); }, false},
      {"a number as focused surface", [](Json& j) { j["internalState"]["focusedSurface"] = 7; }, false},
  };
  for (const Case& test : cases) {
    // Each case edits its own copy, so one change cannot carry over into the next.
    Json coded = whole;
    test.change(coded);
    EXPECT_EQ(QuickTerminalRestorableState::decode(coded).has_value(), test.decodes) << test.what;
  }
}

TEST(QuickTerminalRestorableState, TheRestorationEntryIsVersionedAndEachRefusalLogged) {
  testing::LogCapture log;
  Json coder = Json::object();
  encodeTerminalRestorable(sample(), coder);
  EXPECT_EQ(coder["version"], 1);
  EXPECT_EQ(decodeTerminalRestorable(coder), sample());
  // Exactly one debug line after both calls: writing logs the state, and a successful read logs
  // nothing.
  EXPECT_EQ(linesAt(log, LogLevel::debug), std::vector<std::string>{"saved terminal state: " + coder["state"].dump()});

  // The three calls get one check further each time: no version, a version below 1, then a state
  // that is a string and not an object. Only the last two log an error.
  EXPECT_EQ(decodeTerminalRestorable(Json::object()), std::nullopt);
  EXPECT_EQ(decodeTerminalRestorable({{"version", 0}, {"state", coder["state"]}}), std::nullopt);
  EXPECT_EQ(decodeTerminalRestorable({{"version", 1}, {"state", "none"}}), std::nullopt);
  EXPECT_EQ(linesAt(log, LogLevel::debug).back(), "no saved QuickTerminalRestorableState to restore");
  EXPECT_EQ(linesAt(log, LogLevel::error),
            (std::vector<std::string>{
                "error restoring terminal (QuickTerminalRestorableState): version not supported: expected=1, got=0",
                "error restoring terminal (QuickTerminalRestorableState): decode failed"}));
}

}  // namespace
}  // namespace vorlix
