/*
 * Checks the search history against a real Defaults in a temporary folder. The tests plant a
 * stored value, build a store over it, change it, and look both at the entries in memory and at
 * what a second Defaults reads from the same folder.
 */
#include "terminal/search/SearchHistoryStore.h"

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using Entries = std::vector<std::string>;

class SearchHistoryStoreTest : public ::testing::Test {
 protected:
  // Writes the entries as the store would find them at launch.
  void store(const Entries& entries) { defaults.set(std::string(SearchHistoryStore::defaultsKey), asArray(entries)); }
  static DefaultsValue asArray(const Entries& entries) { return DefaultsValue::Array(entries.begin(), entries.end()); }
  // What a later launch reads.
  Entries reread() {
    // The second Defaults sees only what is in the folder, so the first one has to flush its
    // changes before it is made.
    defaults.flush();
    Defaults again(folder.path(), queue);
    return SearchHistoryStore(again).entries();
  }

  // The defaults are built from the folder's path and the queue, so both are declared first; they
  // are also destroyed after it.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
};

TEST_F(SearchHistoryStoreTest, RecordingPutsTheTrimmedQueryFirstOnce) {
  struct Case {
    const char* name;
    Entries before;
    std::string query;
    Entries after;
  };
  // Each case gives the stored list, the query and the list expected both in memory and after a
  // reread. Equality is by exact text, so "B" joins "b" instead of replacing it.
  const std::vector<Case> cases = {
      {"blanks and a line break around", {}, "  word \n", {"word"}},
      {"an equal entry moves to the front", {"a", "b", "c"}, "b", {"b", "a", "c"}},
      {"case makes another entry", {"a", "b", "c"}, "B", {"B", "a", "b", "c"}},
      {"inner blanks stay", {"a"}, " two  words ", {"two  words", "a"}},
  };
  for (const Case& c : cases) {
    store(c.before);
    // Made after the entries are planted, because a store reads the defaults only in its
    // constructor.
    SearchHistoryStore history(defaults);
    history.record(c.query);
    EXPECT_EQ(history.entries(), c.after) << c.name;
    EXPECT_EQ(reread(), c.after) << c.name << ": written whole";
  }
}

TEST_F(SearchHistoryStoreTest, FiftyOneQueriesKeepTheNewestFifty) {
  SearchHistoryStore history(defaults);
  // The 51st query goes in front and pushes "query 1" off the end, so "query 2" is the oldest one
  // left.
  for (int i = 1; i <= 51; ++i) history.record("query " + std::to_string(i));
  const Entries entries = history.entries();
  ASSERT_EQ(entries.size(), SearchHistoryStore::capacity);
  EXPECT_EQ(entries.front(), "query 51");
  EXPECT_EQ(entries.back(), "query 2");
}

TEST_F(SearchHistoryStoreTest, ABlankQueryChangesAndWritesNothing) {
  SearchHistoryStore history(defaults);
  int changes = 0;
  // The count tells whether record() wrote something, which an empty list alone would not show.
  const Connection counting = defaults.changed.connect([&changes] { ++changes; });
  for (const char* blank : {"", "   ", "\n\t "}) history.record(blank);
  EXPECT_TRUE(history.entries().empty());
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(defaults.object(SearchHistoryStore::defaultsKey).has_value());
}

TEST_F(SearchHistoryStoreTest, AStoredValueThatIsNotAnArrayOfStringsReadsAsEmpty) {
  // A string, a number, a mixed array and a dictionary. The mixed array shows that its valid "a"
  // is not kept either.
  const std::vector<DefaultsValue> stored = {
      DefaultsValue("word"),
      DefaultsValue(std::int64_t{3}),
      DefaultsValue(DefaultsValue::Array{DefaultsValue("a"), DefaultsValue(std::int64_t{1})}),
      DefaultsValue(DefaultsValue::Dictionary{{"a", DefaultsValue("b")}}),
  };
  for (const DefaultsValue& value : stored) {
    defaults.set(std::string(SearchHistoryStore::defaultsKey), value);
    EXPECT_TRUE(SearchHistoryStore(defaults).entries().empty()) << formatDefaultsValue(value);
  }
  // A proper list under the same key is read, so the empty results above come from the shape of
  // the values.
  store({"kept", "too"});
  EXPECT_THAT(SearchHistoryStore(defaults).entries(), ElementsAre("kept", "too"));
}

TEST_F(SearchHistoryStoreTest, ClearingEmptiesTheListAndRemovesTheKey) {
  store({"a", "b"});
  SearchHistoryStore history(defaults);
  history.clear();
  EXPECT_TRUE(history.entries().empty());
  // The key itself must be gone, which is more than holding an empty array.
  EXPECT_FALSE(defaults.object(SearchHistoryStore::defaultsKey).has_value());
  EXPECT_TRUE(reread().empty());
}

}  // namespace
}  // namespace vorlix
