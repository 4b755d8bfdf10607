#include "base/NotificationCenter.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/MainThread.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(NotificationCenter, DeliversToObserversOfTheNameInRegistrationOrder) {
  NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver("vorlix.a", nullptr, [&](const Notification&) { calls.push_back("first"); });
  center.addObserver("vorlix.b", nullptr, [&](const Notification&) { calls.push_back("other name"); });
  center.addObserver("vorlix.a", nullptr, [&](const Notification&) { calls.push_back("second"); });
  center.post("vorlix.a");
  EXPECT_THAT(calls, ElementsAre("first", "second"));
}

TEST(NotificationCenter, ASenderFilterPassesOnlyThatSender) {
  NotificationCenter center;
  const int sender = 0;
  const int other = 0;
  std::vector<const void*> seen_by_filtered;
  std::vector<const void*> seen_by_all;
  center.addObserver("vorlix.a", &sender, [&](const Notification& n) { seen_by_filtered.push_back(n.sender); });
  center.addObserver("vorlix.a", nullptr, [&](const Notification& n) { seen_by_all.push_back(n.sender); });
  center.post("vorlix.a", &sender);
  center.post("vorlix.a", &other);
  center.post("vorlix.a");
  EXPECT_THAT(seen_by_filtered, ElementsAre(&sender));
  EXPECT_THAT(seen_by_all, ElementsAre(&sender, &other, nullptr));
}

TEST(NotificationCenter, ObserversAddedDuringAPostWaitForTheNextOne) {
  NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver("vorlix.a", nullptr, [&](const Notification&) {
    calls.push_back("adder");
    center.addObserver("vorlix.a", nullptr, [&](const Notification&) { calls.push_back("added"); });
  });
  center.post("vorlix.a");
  EXPECT_THAT(calls, ElementsAre("adder"));
}

TEST(NotificationCenter, ObserversRemovedDuringAPostAreNotCalledAfterIt) {
  NotificationCenter center;
  std::vector<std::string> calls;
  ObserverToken later;
  const ObserverToken first = center.addObserver("vorlix.a", nullptr, [&](const Notification&) {
    calls.push_back("first");
    center.removeObserver(later);
  });
  later = center.addObserver("vorlix.a", nullptr, [&](const Notification&) { calls.push_back("later"); });
  center.addObserver("vorlix.a", nullptr, [&](const Notification&) { calls.push_back("last"); });
  center.post("vorlix.a");
  EXPECT_THAT(calls, ElementsAre("first", "last"));
  center.removeObserver(first);
  calls.clear();
  center.post("vorlix.a");
  EXPECT_THAT(calls, ElementsAre("last"));
}

TEST(NotificationCenter, AnObserverMayRemoveItselfAndTheLastOneOfItsName) {
  NotificationCenter center;
  int calls = 0;
  ObserverToken self;
  self = center.addObserver("vorlix.a", nullptr, [&](const Notification&) {
    center.removeObserver(self);
    ++calls;
  });
  center.post("vorlix.a");
  center.post("vorlix.a");
  EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, RemovingATokenTwiceOrAnUnknownOneDoesNothing) {
  NotificationCenter center;
  int calls = 0;
  const ObserverToken token = center.addObserver("vorlix.a", nullptr, [&](const Notification&) { ++calls; });
  center.addObserver("vorlix.a", nullptr, [&](const Notification&) { ++calls; });
  center.removeObserver(token);
  center.removeObserver(token);
  center.removeObserver(ObserverToken{9999});
  center.post("vorlix.a");
  EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, UserInfoValuesReadBackOnlyAsTheirOwnType) {
  NotificationCenter center;
  std::optional<int> count;
  std::optional<std::string> wrong_type;
  std::optional<int> missing;
  center.addObserver("vorlix.a", nullptr, [&](const Notification& n) {
    count = n.userInfo.get<int>("count");
    wrong_type = n.userInfo.get<std::string>("count");
    missing = n.userInfo.get<int>("other");
  });
  center.post("vorlix.a", nullptr, UserInfo{{"count", 3}});
  EXPECT_EQ(count, 3);
  EXPECT_EQ(wrong_type, std::nullopt);
  EXPECT_EQ(missing, std::nullopt);
}

TEST(NotificationCenter, PostsFromAnotherThreadReachObserversOnTheMainThreadLater) {
  testing::ManualMainQueue queue;
  NotificationCenter center;
  std::vector<bool> on_main;
  std::optional<std::string> text;
  center.addObserver("vorlix.a", nullptr, [&](const Notification& n) {
    on_main.push_back(isMainThread());
    text = n.userInfo.get<std::string>("text");
  });
  std::thread([&] { center.postFromAnyThread("vorlix.a", nullptr, UserInfo{{"text", std::string("hi")}}, queue); })
      .join();
  EXPECT_THAT(on_main, IsEmpty());
  queue.runUntilIdle();
  EXPECT_THAT(on_main, ElementsAre(true));
  EXPECT_EQ(text, "hi");
}

}  // namespace
}  // namespace vorlix
