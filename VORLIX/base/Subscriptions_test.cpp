/*
 * Registers observers through a bag on a private center, posts one notification and reads back
 * which handlers ran and in what order. An observer added outside the bag answers every post, so a
 * removal that went too far would show as a missing "outside". Each bag refers to the fixture's
 * center and must go before it, which is why the fixture is declared first.
 */
#include "base/Subscriptions.h"

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A center with one observer of its own beside the bag's, which the bag must
// never remove.
struct Fixture {
  Fixture() {
    // Registered before any bag exists, so "outside" comes first in each expected list. The
    // handler keeps `this`, so a fixture must stay where it was built.
    center.addObserver("vorlix.a", nullptr, [this](const Notification&) { calls.push_back("outside"); });
  }

  void observeThrough(Subscriptions& bag, std::string label) {
    bag.observe("vorlix.a", nullptr, [this, label](const Notification&) { calls.push_back(label); });
  }

  std::vector<std::string> post() {
    // Cleared first, so the result holds the calls of this post alone.
    calls.clear();
    center.post("vorlix.a");
    return calls;
  }

  NotificationCenter center;
  std::vector<std::string> calls;
};

TEST(Subscriptions, KeepsTokensOldestFirst) {
  Fixture fixture;
  Subscriptions bag(fixture.center);
  fixture.observeThrough(bag, "one");
  fixture.observeThrough(bag, "two");
  ASSERT_EQ(bag.tokens().size(), 2u);
  // Token values grow with each registration, which makes the oldest-first order visible.
  EXPECT_LT(bag.tokens()[0].value, bag.tokens()[1].value);
  EXPECT_THAT(fixture.post(), ElementsAre("outside", "one", "two"));
}

TEST(Subscriptions, RemoveAllOnAnEmptyBagDoesNothing) {
  Fixture fixture;
  Subscriptions bag(fixture.center);
  bag.removeAll();
  EXPECT_THAT(bag.tokens(), IsEmpty());
  EXPECT_THAT(fixture.post(), ElementsAre("outside"));
}

TEST(Subscriptions, RemoveAllTwiceRemovesEachObserverOnce) {
  Fixture fixture;
  Subscriptions bag(fixture.center);
  fixture.observeThrough(bag, "one");
  fixture.observeThrough(bag, "two");
  bag.removeAll();
  bag.removeAll();
  EXPECT_THAT(bag.tokens(), IsEmpty());
  EXPECT_THAT(fixture.post(), ElementsAre("outside"));
}

TEST(Subscriptions, ReleasingABagAfterRemoveAllRemovesNothingFurther) {
  Fixture fixture;
  std::optional<Subscriptions> bag(std::in_place, fixture.center);
  fixture.observeThrough(*bag, "one");
  bag->removeAll();
  // Added past the bag after it was emptied: releasing the bag runs removeAll once more, and that
  // must not reach this newer observer.
  fixture.center.addObserver("vorlix.a", nullptr, [&](const Notification&) { fixture.calls.push_back("later"); });
  bag.reset();
  EXPECT_THAT(fixture.post(), ElementsAre("outside", "later"));
}

TEST(Subscriptions, ABagReleasedWhileHoldingTokensRemovesThemAll) {
  Fixture fixture;
  {
    Subscriptions bag(fixture.center);
    fixture.observeThrough(bag, "one");
    fixture.observeThrough(bag, "two");
  }
  EXPECT_THAT(fixture.post(), ElementsAre("outside"));
}

TEST(Subscriptions, RegistrationsAfterRemoveAllAreHeldAndRemovedLikeTheFirst) {
  Fixture fixture;
  {
    Subscriptions bag(fixture.center);
    fixture.observeThrough(bag, "first");
    bag.removeAll();
    fixture.observeThrough(bag, "again");
    // One token, not two: removeAll also forgot the token of "first".
    EXPECT_EQ(bag.tokens().size(), 1u);
    EXPECT_THAT(fixture.post(), ElementsAre("outside", "again"));
  }
  EXPECT_THAT(fixture.post(), ElementsAre("outside"));
}

TEST(Subscriptions, TheDefaultCenterIsTheSharedOne) {
  Subscriptions bag;
  EXPECT_EQ(&bag.center(), &NotificationCenter::shared());
  // NotificationBag is an alias, so it takes the same default center.
  NotificationBag same_type;
  EXPECT_EQ(&same_type.center(), &NotificationCenter::shared());
}

}  // namespace
}  // namespace vorlix
