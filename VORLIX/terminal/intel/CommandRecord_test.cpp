/*
 * Checks the JSON form against one sample record, from which the tests remove or replace fields to
 * see which keys stay and how values are rounded.
 */
#include "terminal/intel/CommandRecord.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using namespace std::chrono_literals;

CommandRecord failedBuild() {
  CommandRecord record;
  // Given in lower case; the JSON form is expected to spell it in upper case.
  record.surfaceId = *UUID::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  record.command = "make";
  record.pwd = "/src";
  record.exitCode = 2;
  record.duration = 1.23456789;
  // The extra 900 ms must be cut off, not rounded up: the expected time ends in 00 seconds, not
  // 01.
  record.at = std::chrono::system_clock::time_point(1'767'225'600s + 900ms);
  record.provenance = CommandProvenance::agent;
  record.outputTail = "make: *** [all] Error 2";
  record.errors = {{"make", "[all] Error 2", {}, {}}};
  return record;
}

TEST(CommandRecord, JsonFormHasEveryPresentFieldButTheIdAndTail) {
  CommandRecord record = failedBuild();
  record.anomalies = {"slower than usual"};
  EXPECT_EQ(record.jsonObject(true), nlohmann::json::parse(R"({
    "command": "make", "exit_code": 2, "provenance": "agent", "at": "2026-01-01T00:00:00Z",
    "pane_id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "pwd": "/src", "duration_seconds": 1.23,
    "errors": [{"kind": "make", "message": "[all] Error 2"}], "anomalies": ["slower than usual"]})"));
  EXPECT_FALSE(record.jsonObject(false).contains("errors"));
}

TEST(CommandRecord, JsonFormLeavesOutWhatIsAbsent) {
  CommandRecord record = failedBuild();
  record.command.reset();
  record.pwd.reset();
  record.duration.reset();
  record.errors.clear();
  const nlohmann::json json = record.jsonObject(true);
  EXPECT_EQ(json["command"], "<unknown>");
  for (const char* key : {"pwd", "duration_seconds", "errors", "anomalies"}) EXPECT_FALSE(json.contains(key)) << key;
}

// 0.125 is exact in binary, so it is a true half: times 100 gives 12.5, which rounds to 13 and
// shows as 0.13. 0.004 becomes 0.0 but keeps its key, since the duration is present.
TEST(CommandRecord, DurationIsRoundedHalfAwayFromZeroToTwoDecimals) {
  const struct {
    double seconds;
    double shown;
  } cases[] = {{1.23456789, 1.23}, {0.125, 0.13}, {2.0, 2.0}, {0.004, 0.0}};
  for (const auto& c : cases) {
    CommandRecord record = failedBuild();
    record.duration = c.seconds;
    EXPECT_DOUBLE_EQ(record.jsonObject(false)["duration_seconds"].get<double>(), c.shown) << c.seconds;
  }
}

}  // namespace
}  // namespace vorlix
