/*
 * Checks the fold store against real defaults in a temporary folder. A relaunch is played by
 * making a second store over the same defaults, which then has to load what the first one wrote.
 * Stored dictionaries are compared whole, so a leftover or extra entry fails a test.
 */
#include "terminal/sidebar/SidebarCollapseStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Written in lower case, so the upper-case keys expected below show that the id's text is
// normalized.
const UUID projectA = *UUID::fromString("0f3c2a4e-1b2d-4c5e-8f90-a1b2c3d4e5f6");
const UUID projectB = *UUID::fromString("11111111-2222-4333-8444-555555555555");
constexpr const char* recent = "prompts.recent";

struct SidebarCollapseStoreTest : ::testing::Test {
  std::optional<DefaultsValue::Dictionary> stored() const {
    return defaults.dictionaryValue(SidebarCollapseStore::defaultsKey);
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder root;
  // Declared after the folder and the queue it is built from.
  Defaults defaults{root.path(), queue};
};

TEST_F(SidebarCollapseStoreTest, AFreshStoreGivesEveryDefault) {
  SidebarCollapseStore store(defaults);
  for (const bool fallback : {false, true}) {
    EXPECT_EQ(store.isCollapsed(std::nullopt, recent, fallback), fallback);
    EXPECT_EQ(store.isCollapsed(projectA, "prompts.all", fallback), fallback);
    // The binding negates twice: a default of expanded becomes a default of not collapsed, and the
    // answer is turned back.
    EXPECT_EQ(store.expandedBinding(projectB, recent, fallback).get(), fallback);
  }
}

TEST_F(SidebarCollapseStoreTest, AFoldIsRememberedPerProjectUnderUpperCaseKeys) {
  {
    SidebarCollapseStore store(defaults);
    store.setCollapsed(true, projectA, recent);
    EXPECT_TRUE(store.isCollapsed(projectA, recent, false));
    EXPECT_FALSE(store.isCollapsed(projectB, recent, false));
    EXPECT_FALSE(store.isCollapsed(std::nullopt, recent, false));
    store.setCollapsed(false, std::nullopt, recent);
  }
  // The keys come in text order, with the digit "0" before the "g" of "global".
  EXPECT_THAT(*stored(), ElementsAre(Pair("0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6|prompts.recent", true),
                                     Pair("global|prompts.recent", false)));
  SidebarCollapseStore relaunched(defaults);
  EXPECT_TRUE(relaunched.isCollapsed(projectA, recent, false));
  EXPECT_FALSE(relaunched.isCollapsed(std::nullopt, recent, true));
}

TEST_F(SidebarCollapseStoreTest, AStoredValueThatIsNotAMapOfBooleansIsIgnoredWhole) {
  const DefaultsValue planted[] = {
      DefaultsValue(DefaultsValue::Dictionary{{"global|a", true}, {"global|b", std::int64_t{1}}}),
      DefaultsValue("global|a"),
      DefaultsValue(DefaultsValue::Array{true}),
  };
  for (const DefaultsValue& value : planted) {
    defaults.set(SidebarCollapseStore::defaultsKey, value);
    SidebarCollapseStore store(defaults);
    // In the first planted value this entry is a valid true, yet it reads as unfolded because its
    // neighbour is the integer 1.
    EXPECT_FALSE(store.isCollapsed(std::nullopt, "a", false)) << formatDefaultsValue(value);
    store.setCollapsed(true, projectB, recent);
    // The first fold replaces the planted value, so nothing of it is merged in.
    EXPECT_THAT(*stored(), ElementsAre(Pair("11111111-2222-4333-8444-555555555555|prompts.recent", true)));
  }
}

TEST_F(SidebarCollapseStoreTest, TogglingThroughTheExpandedBindingTwiceLeavesAnExplicitFalse) {
  SidebarCollapseStore store(defaults);
  const auto binding = store.expandedBinding(projectA, recent, true);
  // Open by default, so this stores collapsed = true; the second toggle stores false and keeps the
  // entry.
  binding.set(!binding.get());
  EXPECT_FALSE(binding.get());
  EXPECT_TRUE(store.isCollapsed(projectA, recent, false));
  binding.set(!binding.get());
  EXPECT_TRUE(binding.get());
  EXPECT_THAT(store.state.get(), ElementsAre(Pair(SidebarCollapseStore::key(projectA, recent), false)));
}

}  // namespace
}  // namespace vorlix
