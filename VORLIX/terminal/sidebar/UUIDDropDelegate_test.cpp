/*
 * Drives row delegates against marks, a commit list and a hand-run queue held by the fixture.
 * Items made by textItem answer their load inside the call, so a commit still missing after
 * performDrop can be waiting on nothing but the queue. One test holds the callback back instead,
 * to let the payload arrive after the delegate is gone.
 */
#include "terminal/sidebar/UUIDDropDelegate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

const UUID dragged = *UUID::fromString("0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F0");

struct UUIDDropDelegateTest : ::testing::Test {
  // Each call makes a fresh delegate whose dropIndex and dragging refer to the fixture's members,
  // so delegates of different rows act on the same marks, as the rows of one list do.
  UUIDDropDelegate row(std::int64_t index) {
    return UUIDDropDelegate{.targetIndex = index,
                            .dropIndex = dropIndex,
                            .dragging = dragging,
                            .commit = [this](const UUID& id, std::int64_t at) { commits.emplace_back(id, at); },
                            .queue = queue};
  }
  // Answers before loadText returns, with a copy of the text, so that the item can be loaded more
  // than once.
  static DropItemProvider textItem(std::vector<std::string> types, std::optional<std::string> text) {
    return {std::move(types), [text = std::move(text)](const DropItemProvider::TextLoaded& done) { done(text); }};
  }

  testing::ManualMainQueue queue;
  std::optional<std::int64_t> dropIndex;
  std::optional<UUID> dragging;
  std::vector<std::pair<UUID, std::int64_t>> commits;
};

TEST_F(UUIDDropDelegateTest, TheLastRowEnteredKeepsTheMarkWhicheverExitComesFirst) {
  struct Case {
    const char* what;
    std::vector<std::pair<char, int>> events;  // 'e'nter or e'x'it, and the row
    std::optional<std::int64_t> mark;
  };
  // In the first case row 2 sets the mark, row 3 overwrites it, and row 2's exit compares 3 with 2
  // and leaves it. In the second the exit empties the mark before row 3 sets it.
  const Case cases[] = {
      {"exit after the next entry", {{'e', 2}, {'e', 3}, {'x', 2}}, 3},
      {"exit before the next entry", {{'e', 2}, {'x', 2}, {'e', 3}}, 3},
      {"leaving every row", {{'e', 2}, {'e', 3}, {'x', 2}, {'x', 3}}, std::nullopt},
      {"an exit of an unmarked row", {{'e', 4}, {'x', 1}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dropIndex.reset();
    for (const auto& [kind, index] : c.events) {
      // A new delegate for every event: nothing but the shared mark carries over from one to the
      // next.
      UUIDDropDelegate delegate = row(index);
      kind == 'e' ? delegate.dropEntered() : delegate.dropExited();
    }
    EXPECT_EQ(dropIndex, c.mark);
  }
  EXPECT_EQ(row(0).dropUpdated(), DropOperation::move);
}

TEST_F(UUIDDropDelegateTest, DropsClearTheMarksAndCommitOnlyWellFormedUUIDs) {
  struct Case {
    const char* what;
    std::vector<DropItemProvider> items;
    bool accepted;
    bool commits;
  };
  const std::string text = dragged.string();
  // `accepted` tells whether a text item was offered, not whether its text was usable: "hello" and
  // a failed load are accepted yet commit nothing.
  const Case cases[] = {
      {"an upper-case UUID", {textItem({"public.text"}, text)}, true, true},
      {"a lower-case UUID", {textItem({"public.utf8-plain-text"}, "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f0")}, true,
       true},
      {"not a UUID", {textItem({"public.text"}, "hello")}, true, false},
      {"a UUID with more text", {textItem({"public.text"}, text + " ")}, true, false},
      {"a failed load", {textItem({"public.text"}, std::nullopt)}, true, false},
      {"no text item", {textItem({"public.file-url"}, text)}, false, false},
      {"no item at all", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commits.clear();
    // Both marks are set afresh for each case, so that the refused drops too are seen to clear
    // them.
    dropIndex = 5;
    dragging = dragged;
    EXPECT_EQ(row(5).performDrop(c.items), c.accepted);
    EXPECT_EQ(dropIndex, std::nullopt);
    EXPECT_EQ(dragging, std::nullopt);
    queue.runUntilIdle();
    EXPECT_EQ(commits, (c.commits ? std::vector<std::pair<UUID, std::int64_t>>{{dragged, 5}}
                                  : std::vector<std::pair<UUID, std::int64_t>>{}));
  }
}

TEST_F(UUIDDropDelegateTest, TheCommitWaitsForALaterTurnEvenOnItsOwnRow) {
  // The row's own item dropped on it: the list decides that this moves
  // nothing, but the delegate still reports it.
  dragging = dragged;
  EXPECT_TRUE(row(2).performDrop({textItem({"public.text"}, dragged.string())}));
  // The load has already answered by now; the commit sits in the queue.
  EXPECT_TRUE(commits.empty());
  queue.runUntilIdle();
  EXPECT_EQ(commits, (std::vector<std::pair<UUID, std::int64_t>>{{dragged, 2}}));
}

TEST_F(UUIDDropDelegateTest, TheGeneralTextTypeIsReadBeforeThePlainOne) {
  const UUID other = *UUID::fromString("11111111-2222-4333-8444-555555555555");
  // The plain item comes first in the drop, but the search for public.text runs over every item
  // before the plain type is tried, so the second item's UUID is the one committed.
  EXPECT_TRUE(row(1).performDrop(
      {textItem({"public.utf8-plain-text"}, other.string()), textItem({"public.text"}, dragged.string())}));
  queue.runUntilIdle();
  EXPECT_EQ(commits, (std::vector<std::pair<UUID, std::int64_t>>{{dragged, 1}}));
}

TEST_F(UUIDDropDelegateTest, APayloadArrivingLaterStillCommitsOnTheQueue) {
  DropItemProvider::TextLoaded pending;
  // Stores the callback instead of calling it, which lets the test choose when the payload
  // arrives.
  DropItemProvider slow{{"public.text"}, [&pending](DropItemProvider::TextLoaded done) { pending = std::move(done); }};
  {
    // The delegate ends with this scope, so the callback has to work from its own copies of the
    // commit and the row index.
    UUIDDropDelegate delegate = row(3);
    EXPECT_TRUE(delegate.performDrop({slow}));
  }
  queue.runUntilIdle();
  ASSERT_TRUE(pending);
  // The queue was drained before this call, so the commit seen below was posted by the payload's
  // arrival and not by the drop.
  pending(dragged.string());
  EXPECT_TRUE(commits.empty());
  queue.runUntilIdle();
  EXPECT_EQ(commits, (std::vector<std::pair<UUID, std::int64_t>>{{dragged, 3}}));
}

}  // namespace
}  // namespace vorlix
