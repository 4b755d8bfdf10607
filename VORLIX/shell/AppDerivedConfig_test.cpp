#include "shell/AppDerivedConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using ::testing::Each;
using ::testing::IsEmpty;

class AppDerivedConfigTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::startCoreOnce(); }
};

TEST_F(AppDerivedConfigTest, WithoutAConfigurationAndBeforeTheFirstOne) {
  const AppDerivedConfig without(Config{});
  EXPECT_TRUE(without.initialWindow);
  EXPECT_TRUE(without.shouldQuitAfterLastWindowClosed);
  EXPECT_EQ(without.tabKeyEquivalents, std::vector<std::string>(9));

  const AppDerivedConfig before;
  EXPECT_TRUE(before.initialWindow);
  EXPECT_FALSE(before.shouldQuitAfterLastWindowClosed);
  EXPECT_EQ(before.quickTerminalPosition, QuickTerminalPosition::top);
  EXPECT_THAT(before.tabKeyEquivalents, IsEmpty());
}

TEST_F(AppDerivedConfigTest, ReadsTheKeysOfALoadedConfiguration) {
  const testing::LoadedConfig defaults("");
  const AppDerivedConfig plain(defaults.config());
  EXPECT_TRUE(plain.initialWindow);
  EXPECT_FALSE(plain.shouldQuitAfterLastWindowClosed);

  const testing::LoadedConfig set(
      "initial-window = false\nquit-after-last-window-closed = true\nquick-terminal-position = bottom\n");
  const AppDerivedConfig derived(set.config());
  EXPECT_FALSE(derived.initialWindow);
  EXPECT_TRUE(derived.shouldQuitAfterLastWindowClosed);
  EXPECT_EQ(derived.quickTerminalPosition, QuickTerminalPosition::bottom);
}

TEST_F(AppDerivedConfigTest, AnUnboundTabLeavesItsHintEmptyAndTheOthersAlone) {
  const testing::LoadedConfig defaults("");
  const std::vector<std::string> bound = AppDerivedConfig(defaults.config()).tabKeyEquivalents;
  ASSERT_EQ(bound.size(), 9u);
  EXPECT_EQ(bound[0], "Alt+1");
  EXPECT_EQ(bound[7], "Alt+8");
  EXPECT_EQ(bound[8], "") << "alt+9 goes to the last tab";

  const testing::LoadedConfig unbound("keybind = alt+digit_3=unbind\nkeybind = alt+3=unbind\n");
  std::vector<std::string> expected = bound;
  expected[2] = "";
  EXPECT_EQ(AppDerivedConfig(unbound.config()).tabKeyEquivalents, expected);
}

}  // namespace
}  // namespace vorlix
