/*
 * Checks adding, matching and removing hosts against both the in-memory list and what reaches
 * Defaults. The storing tests share a fixture whose Defaults lives in a temporary folder. They
 * clear the key between steps, so that a later value, or its absence, shows whether the last call
 * wrote. The matching tests need no storage and run without the fixture.
 */
#include "base/HostAllowList.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

const std::string key = "vorlix.agent.egress.allowedHosts";

struct HostAllowListTest : ::testing::Test {
  std::optional<DefaultsValue::Array> stored() const { return defaults.arrayValue(key); }

  // The queue and folder are declared before defaults because it is constructed from them; members
  // are destroyed in reverse, so it also goes first.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
};

TEST_F(HostAllowListTest, AddsTheNormalizedHostOnce) {
  std::vector<std::string> list;
  EXPECT_TRUE(addAllowedHost("  Example.COM\n", list, key, defaults));
  EXPECT_THAT(list, ElementsAre("example.com"));
  EXPECT_THAT(stored(), Optional(ElementsAre("example.com")));
  // Clears the value the successful add stored, so the final check sees only what the two refused
  // adds would write.
  defaults.remove(key);
  EXPECT_FALSE(addAllowedHost("example.com", list, key, defaults));
  EXPECT_FALSE(addAllowedHost(" \t", list, key, defaults));
  EXPECT_THAT(list, ElementsAre("example.com"));
  // Nothing written by the refused adds.
  EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(HostAllowListTest, AnEntryListedElsewhereInAnotherCaseStillCounts) {
  // The entry is neither trimmed nor lower-cased, so the duplicate is found only if listed entries
  // are normalized as well.
  std::vector<std::string> list{" Example.com "};
  EXPECT_FALSE(addAllowedHost("EXAMPLE.com", list, key, defaults));
  EXPECT_EQ(stored(), std::nullopt);
}

TEST(HostIsAllowedTest, AnEntryAdmitsItselfAndItsSubdomains) {
  // The blank entry comes first: it must admit nothing, yet not stop the search before the real
  // entry.
  const std::vector<std::string> list{"   ", "Example.com"};
  struct Case {
    std::string_view host;
    bool allowed;
  };
  const Case cases[] = {
      {"example.com", true},
      {"EXAMPLE.Com", true},
      {"  example.com\n", true},
      {"api.example.com", true},
      {"v1.api.example.com", true},
      {"example.com.evil.net", false},
      {"badexample.com", false},
      {"example.co", false},
      {"com", false},
      {"", false},
      {"   ", false},
  };
  for (const Case& test : cases) EXPECT_EQ(hostIsAllowed(test.host, list), test.allowed) << '"' << test.host << '"';
  EXPECT_FALSE(hostIsAllowed("example.com", {}));
}

TEST(HostIsAllowedTest, AnEntryOfWhiteSpaceMatchesNothing) {
  const std::vector<std::string> list{" \t\n"};
  // The "." host is the telling one, since it ends with a dot followed by an empty entry.
  for (const std::string_view host : {"", " ", ".", "a.b"}) EXPECT_FALSE(hostIsAllowed(host, list)) << host;
}

TEST_F(HostAllowListTest, RemovesEveryCaseOfTheHostAndAlwaysWrites) {
  // Two spellings of the same host sit apart in the list, so removal must not stop at the first.
  std::vector<std::string> list{"a.org", "Example.com", "b.org", "example.com "};
  removeAllowedHost("EXAMPLE.COM", list, key, defaults);
  EXPECT_THAT(list, ElementsAre("a.org", "b.org"));
  EXPECT_THAT(stored(), Optional(ElementsAre("a.org", "b.org")));
  // With the key cleared, only a write by the removal that matches nothing can bring the list
  // back.
  defaults.remove(key);
  removeAllowedHost("absent.net", list, key, defaults);
  EXPECT_THAT(stored(), Optional(ElementsAre("a.org", "b.org")));
}

}  // namespace
}  // namespace vorlix
