/*
 * Plays a sleep and a waking through a fake logind on a private bus, and checks that the callback
 * runs while the inhibitor is still held, that it is let go afterwards and that a second one is
 * taken.
 */
#include "ui/platform/SleepInhibitor.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "ui/platform/testing/FakeLogind.h"
#include "ui/platform/testing/PrivateSessionBus.h"

namespace {

using vorlix::ui::SleepInhibitor;
using vorlix::ui::testing::FakeLogind;
using vorlix::ui::testing::PrivateSessionBus;

constexpr int wait_ms = 5000;

TEST(SleepInhibitor, WorksBeforeTheSleepWhileHoldingItBackAndHoldsItAgainOnWaking) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  FakeLogind logind(bus.connect(QStringLiteral("logind")));
  int saves = 0;
  bool heldWhileSaving = false;
  SleepInhibitor* watch = nullptr;
  // The callback needs the object being constructed here, hence the pointer set just after. It
  // cannot run earlier, as the announcement comes only further down.
  SleepInhibitor inhibitor(bus.connect(QStringLiteral("application")), [&] {
    ++saves;
    heldWhileSaving = watch->holding() && !logind.released(0);
  });
  watch = &inhibitor;

  ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor.holding(); }, wait_ms));
  ASSERT_EQ(logind.inhibitors().size(), 1U);
  EXPECT_EQ(logind.inhibitors()[0].what, "sleep");
  EXPECT_EQ(logind.inhibitors()[0].mode, "delay");
  EXPECT_FALSE(logind.released(0));

  logind.announceSleep(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return saves == 1; }, wait_ms));
  EXPECT_TRUE(heldWhileSaving);
  EXPECT_TRUE(logind.released(0));
  EXPECT_FALSE(inhibitor.holding());

  logind.announceSleep(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor.holding(); }, wait_ms));
  ASSERT_EQ(logind.inhibitors().size(), 2U);
  EXPECT_FALSE(logind.released(1));
  // Waking takes a new inhibitor but does not run the callback again.
  EXPECT_EQ(saves, 1);
}

TEST(SleepInhibitor, WithoutLogindNothingIsHeldOrRun) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  int saves = 0;
  SleepInhibitor inhibitor(bus.connect(QStringLiteral("application")), [&] { ++saves; });
  // Gives a reply or a stray call time to arrive before nothing is found to have happened.
  QTest::qWait(200);
  EXPECT_FALSE(inhibitor.holding());
  EXPECT_EQ(saves, 0);
}

}  // namespace
