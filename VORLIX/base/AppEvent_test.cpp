/*
 * Pins the mapping between the event cases and their raw names: how many there are, which come
 * first and last, and that lookup goes both ways. Expected names are spelled out as literals,
 * because a round trip alone would still pass after a name had been changed. The last test posts a
 * raw name to a center on which nothing was registered.
 */
#include "base/AppEvent.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"

namespace vorlix {
namespace {

TEST(AppEvent, FortyFourDistinctNamesWithTheFirstAndLastExact) {
  const auto events = allAppEvents();
  ASSERT_EQ(events.size(), 44u);
  // A set drops duplicates, so two cases sharing one name would leave 43 entries here while the
  // span still counts 44.
  std::set<std::string_view> names;
  for (const AppEvent event : events) names.insert(rawValue(event));
  EXPECT_EQ(names.size(), 44u);
  EXPECT_EQ(events.front(), AppEvent::agentRequestSearch);
  EXPECT_EQ(rawValue(events.front()), "vorlix.agent.requestSearch");
  EXPECT_EQ(events.back(), AppEvent::onboardingTourFocusRightSidebar);
  EXPECT_EQ(rawValue(events.back()), "vorlix.onboarding.tour.focusRightSidebar");
}

TEST(AppEvent, EveryCaseRoundTripsThroughItsName) {
  for (const AppEvent event : allAppEvents()) {
    EXPECT_EQ(appEventFromRawValue(rawValue(event)), event) << rawValue(event);
  }
}

TEST(AppEvent, NamesMatchExactlyWithTheirCase) {
  EXPECT_EQ(appEventFromRawValue("VORLIX.Surface.didFocus"), AppEvent::vorlixSurfaceDidFocus);
  EXPECT_EQ(appEventFromRawValue("vorlix.surfaceTreeChanged"), AppEvent::vorlixSurfaceTreeChanged);
  // The upper-case prefix belongs to .Surface.didFocus and the lower-case one to
  // .surfaceTreeChanged; with the prefixes swapped neither is a name, and a trailing space is not
  // trimmed.
  EXPECT_EQ(appEventFromRawValue("vorlix.Surface.didFocus"), std::nullopt);
  EXPECT_EQ(appEventFromRawValue("VORLIX.surfaceTreeChanged"), std::nullopt);
  EXPECT_EQ(appEventFromRawValue("vorlix.surfaceTreeChanged "), std::nullopt);
  EXPECT_EQ(appEventFromRawValue(""), std::nullopt);
}

TEST(AppEvent, TheFiveNamesWithoutTheUsualPrefixStandAsTheyAre) {
  EXPECT_EQ(rawValue(AppEvent::tabRuntimeCommandFinished), "VORLIX.TabRuntime.commandFinished");
  EXPECT_EQ(rawValue(AppEvent::vorlixSurfaceDidFocus), "VORLIX.Surface.didFocus");
  EXPECT_EQ(rawValue(AppEvent::terminalSidebarTabFilterChanged), "TerminalSidebar.tabFilterModeChanged");
  EXPECT_EQ(rawValue(AppEvent::userOverridesDidChange), "VORLIXUserOverridesDidChange");
  EXPECT_EQ(rawValue(AppEvent::userThemeRegistryDidChange), "UserThemeRegistry.didChange");
}

TEST(AppEvent, PostingANameNobodyObservesIsNoError) {
  NotificationCenter center;
  center.post(rawValue(AppEvent::vorlixCommandAnomaly));
}

}  // namespace
}  // namespace vorlix
