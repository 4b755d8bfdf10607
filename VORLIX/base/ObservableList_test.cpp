#include "base/ObservableList.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Item {
  int id;
  std::string value;

  friend bool operator==(const Item&, const Item&) = default;
};

// Replays the edits as an item view would, checking each against the list it
// is applied to.
std::vector<Item> applyEdits(std::vector<Item> list, const std::vector<ListEdit>& edits,
                             const std::vector<Item>& final_items) {
  for (const ListEdit& edit : edits) {
    const auto at = [&](std::size_t i) { return list.begin() + static_cast<std::ptrdiff_t>(i); };
    switch (edit.kind) {
      case ListEdit::Kind::removed:
        EXPECT_LE(edit.first + edit.count, list.size());
        list.erase(at(edit.first), at(edit.first + edit.count));
        break;
      case ListEdit::Kind::moved: {
        EXPECT_LE(edit.first + edit.count, list.size());
        EXPECT_LE(edit.to + edit.count, list.size());
        std::vector<Item> moving(at(edit.first), at(edit.first + edit.count));
        list.erase(at(edit.first), at(edit.first + edit.count));
        list.insert(at(edit.to), moving.begin(), moving.end());
        break;
      }
      case ListEdit::Kind::inserted:
        EXPECT_LE(edit.first, list.size());
        EXPECT_LE(edit.first + edit.count, final_items.size());
        list.insert(at(edit.first), final_items.begin() + static_cast<std::ptrdiff_t>(edit.first),
                    final_items.begin() + static_cast<std::ptrdiff_t>(edit.first + edit.count));
        break;
      case ListEdit::Kind::updated:
        EXPECT_LE(edit.first + edit.count, list.size());
        for (std::size_t i = edit.first; i < edit.first + edit.count; ++i) {
          // An update keeps the item and changes its value.
          EXPECT_EQ(list[i].id, final_items[i].id);
          EXPECT_NE(list[i], final_items[i]);
          list[i] = final_items[i];
        }
        break;
    }
  }
  return list;
}

struct Recorder {
  explicit Recorder(ObservableList<Item>& list)
      : connection(list.changed.connect([this](const ListChange& change) { changes.push_back(change); })) {}

  std::vector<ListChange> changes;
  Connection connection;
};

std::vector<Item> items(std::initializer_list<int> ids) {
  std::vector<Item> list;
  for (const int id : ids) list.push_back({id, "v"});
  return list;
}

TEST(ObservableList, EditsOfEachKindTurnTheOldListIntoTheNewOne) {
  struct Case {
    const char* name;
    std::vector<Item> before;
    std::vector<Item> after;
    std::vector<ListEdit> edits;
  };
  using K = ListEdit::Kind;
  const std::vector<Case> cases = {
      {"insert in the middle", items({1, 2}), items({1, 3, 4, 2}), {{K::inserted, 1, 2}}},
      {"remove two runs", items({1, 2, 3, 4, 5}), items({1, 4}), {{K::removed, 4, 1}, {K::removed, 1, 2}}},
      {"first to last is one move", items({1, 2, 3, 4}), items({2, 3, 4, 1}), {{K::moved, 0, 1, 3}}},
      {"last to first is one move", items({1, 2, 3, 4}), items({4, 1, 2, 3}), {{K::moved, 3, 1, 0}}},
      {"a run moves together", items({1, 2, 3, 4, 5}), items({3, 4, 5, 1, 2}), {{K::moved, 0, 2, 3}}},
      {"an update", items({1, 2}), {{1, "v"}, {2, "w"}}, {{K::updated, 1, 1}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ObservableList<Item> list;
    list.reset(test.before);
    Recorder recorder(list);
    list.replace(test.after);
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_FALSE(recorder.changes[0].reset);
    EXPECT_EQ(recorder.changes[0].edits, test.edits);
    EXPECT_EQ(applyEdits(test.before, recorder.changes[0].edits, test.after), test.after);
    EXPECT_EQ(list.items(), test.after);
  }
}

TEST(ObservableList, AnEqualListEmitsNothing) {
  ObservableList<Item> list;
  list.reset(items({1, 2, 3}));
  Recorder recorder(list);
  list.replace(items({1, 2, 3}));
  EXPECT_THAT(recorder.changes, IsEmpty());
}

TEST(ObservableList, RepeatedIdsResetInsteadOfDiffing) {
  ObservableList<Item> list;
  list.reset(items({1, 2}));
  Recorder recorder(list);
  list.replace(items({1, 1, 2}));
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_TRUE(recorder.changes[0].reset);
  EXPECT_EQ(list.items(), items({1, 1, 2}));
}

// Random lists and random changes of one kind, or all kinds at once: the
// edits, replayed on the old list, always give the new one.
TEST(ObservableList, RandomReplacementsReplayToTheNewList) {
  enum class Change { insert, remove, move, update, mixed };
  std::mt19937 random(20240501);
  int next_id = 0;
  for (const Change kind : {Change::insert, Change::remove, Change::move, Change::update, Change::mixed}) {
    for (int round = 0; round < 400; ++round) {
      std::vector<Item> before;
      const int size = std::uniform_int_distribution(0, 30)(random);
      for (int i = 0; i < size; ++i) before.push_back({next_id++, std::to_string(random() % 3)});
      std::vector<Item> after = before;
      const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
      if (kind == Change::remove || kind == Change::mixed) {
        std::erase_if(after, [&](const Item&) { return chance(30); });
      }
      if (kind == Change::move || kind == Change::mixed) {
        const int moves = std::uniform_int_distribution(1, 4)(random);
        for (int m = 0; m < moves && after.size() > 1; ++m) {
          const std::size_t from = random() % after.size();
          const Item item = after[from];
          after.erase(after.begin() + static_cast<std::ptrdiff_t>(from));
          after.insert(after.begin() + static_cast<std::ptrdiff_t>(random() % (after.size() + 1)), item);
        }
      }
      if (kind == Change::update || kind == Change::mixed) {
        for (Item& item : after) {
          if (chance(25)) item.value += "'";
        }
      }
      if (kind == Change::insert || kind == Change::mixed) {
        const int inserts = std::uniform_int_distribution(1, 6)(random);
        for (int i = 0; i < inserts; ++i) {
          after.insert(after.begin() + static_cast<std::ptrdiff_t>(random() % (after.size() + 1)), {next_id++, "n"});
        }
      }

      ObservableList<Item> list;
      list.reset(before);
      Recorder recorder(list);
      list.replace(after);
      ASSERT_EQ(list.items(), after);
      if (after == before) {
        EXPECT_THAT(recorder.changes, IsEmpty());
        continue;
      }
      ASSERT_EQ(recorder.changes.size(), 1u);
      const std::vector<ListEdit>& edits = recorder.changes[0].edits;
      ASSERT_EQ(applyEdits(before, edits, after), after) << "round " << round;
      // Edits of a kind the change did not make would be spurious.
      for (const ListEdit& edit : edits) {
        if (kind == Change::mixed) continue;
        const ListEdit::Kind expected = kind == Change::insert   ? ListEdit::Kind::inserted
                                        : kind == Change::remove ? ListEdit::Kind::removed
                                        : kind == Change::move   ? ListEdit::Kind::moved
                                                                 : ListEdit::Kind::updated;
        EXPECT_EQ(edit.kind, expected);
      }
    }
  }
}

TEST(ObservableList, MovesKeepTheLongestRunInPlace) {
  // Reversing five items keeps one of them and moves the four others.
  ObservableList<Item> list;
  list.reset(items({1, 2, 3, 4, 5}));
  Recorder recorder(list);
  list.replace(items({5, 4, 3, 2, 1}));
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].edits.size(), 4u);
  EXPECT_THAT(recorder.changes[0].edits,
              ::testing::Each(::testing::Field(&ListEdit::kind, ListEdit::Kind::moved)));
  EXPECT_EQ(applyEdits(items({1, 2, 3, 4, 5}), recorder.changes[0].edits, items({5, 4, 3, 2, 1})),
            items({5, 4, 3, 2, 1}));
}

TEST(ObservableList, ResetEmitsAResetAndTakesTheItems) {
  ObservableList<Item> list;
  Recorder recorder(list);
  list.reset(items({4, 5}));
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_TRUE(recorder.changes[0].reset);
  EXPECT_THAT(recorder.changes[0].edits, IsEmpty());
  EXPECT_THAT(list.items(), ElementsAre(Item{4, "v"}, Item{5, "v"}));
}

}  // namespace
}  // namespace vorlix
