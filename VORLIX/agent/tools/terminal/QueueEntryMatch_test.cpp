/*
 * Checks id matching, equality of the match results and the JSON listing against small hand-built
 * queues. Two of the ids share their first four characters and a third differs, so one queue can
 * give each of the four outcomes. Expected values are whole entries, which makes the comparisons
 * cover the fields along with the id.
 */
#include "agent/tools/terminal/QueueEntryMatch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/AsciiText.h"

namespace vorlix {
namespace {

using Match = AgentToolRunner::QueueEntryMatch;

// `id` must parse as a UUID, since the result is dereferenced unchecked. The fixed queue time
// keeps entries comparable and gives the listing a known date.
QueueEntry entryWithId(std::string_view id, std::string text = "make") {
  return {.id = *UUID::fromString(id), .text = std::move(text), .queuedAt = Date::fromSecondsSince1970(1'800'000'000)};
}

TEST(QueueEntryMatch, AnIdNamesAnEntryByItselfOrByAPrefixOfFourOrMore) {
  const QueueEntry first = entryWithId("ABCD1111-0000-4000-8000-000000000001");
  const QueueEntry second = entryWithId("ABCD2222-0000-4000-8000-000000000002");
  const QueueEntry third = entryWithId("EF012345-0000-4000-8000-000000000003");
  const std::vector<QueueEntry> queue{first, second, third};
  struct Case {
    std::string id;
    Match match;
  };
  // "abcd" fits the first two ids, giving a count of 2; one more character, "ABCD1", leaves just
  // the first. "9999" is long enough to be searched for and fits none.
  const std::vector<Case> cases{
      {"abc", {Match::TooShort{}}},
      {"abcd", {Match::Ambiguous{2}}},
      {"ABCD1", {Match::Found{first}}},
      {"ef01", {Match::Found{third}}},
      {asciiLowercased(second.id.string()), {Match::Found{second}}},
      {second.id.string(), {Match::Found{second}}},
      {"9999", {Match::None{}}},
      {"", {Match::TooShort{}}},
  };
  for (const Case& c : cases) EXPECT_EQ(AgentToolRunner::matchQueueEntry(c.id, queue), c.match) << c.id;
  // An empty queue gives `None`, not `TooShort`, because "abcd" reaches the four-character
  // minimum.
  EXPECT_EQ(AgentToolRunner::matchQueueEntry("abcd", {}), Match{Match::None{}});
}

TEST(QueueEntryMatch, MatchesAreEqualOnlyWithEqualEntriesOrCounts) {
  const QueueEntry entry = entryWithId("ABCD1111-0000-4000-8000-000000000001");
  QueueEntry later = entry;
  // One second's difference is enough to make two entries with the same id unequal.
  later.queuedAt = Date::fromSecondsSince1970(1'800'000'001);
  EXPECT_NE(Match{Match::Found{entry}}, Match{Match::Found{later}});
  EXPECT_NE(Match{Match::Ambiguous{2}}, Match{Match::Ambiguous{3}});
  EXPECT_EQ(Match{Match::TooShort{}}, Match{Match::TooShort{}});
  EXPECT_NE(Match{Match::TooShort{}}, Match{Match::None{}});
}

TEST(QueueEntryMatch, TheListingHoldsTheEntriesInQueueOrderTheNextFirst) {
  EXPECT_EQ(AgentToolRunner::queueListPayload({}), nlohmann::json::parse(R"({"count":0,"entries":[]})"));
  QueueEntry first = entryWithId("ABCD1111-0000-4000-8000-000000000001", "make test");
  first.attachments = {{.id = UUID(), .url = "file:///tmp/a.png", .displayName = "a.png", .isImage = true}};
  first.provenance = CommandProvenance::agent;
  QueueEntry second = entryWithId("ABCD2222-0000-4000-8000-000000000002", "ls");
  second.pressEnter = false;
  second.stopOnError = true;
  // Parsed JSON is compared, so key order and spacing in the literal don't matter. The second
  // entry's "human" source comes from the default provenance, as the test sets none for it.
  EXPECT_EQ(AgentToolRunner::queueListPayload({first, second}), nlohmann::json::parse(R"({"count":2,"entries":[
      {"id":"ABCD1111-0000-4000-8000-000000000001","position":1,"state":"next","text":"make test",
       "press_enter":true,"stop_on_error":false,"attachments":1,"source":"agent","queued_at":"2027-01-15T08:00:00Z"},
      {"id":"ABCD2222-0000-4000-8000-000000000002","position":2,"state":"waiting","text":"ls",
       "press_enter":false,"stop_on_error":true,"attachments":0,"source":"human","queued_at":"2027-01-15T08:00:00Z"}]})"));
}

}  // namespace
}  // namespace vorlix
