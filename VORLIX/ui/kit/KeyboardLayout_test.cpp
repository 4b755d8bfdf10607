/*
 * Checks how KeyboardLayout's identifier and its change notice follow the translator in use and
 * that translator's active group. The translator is static state shared by the whole test program,
 * so each test installs the keymap it needs and the fixture puts the session's one back
 * afterwards.
 */
#include "ui/kit/KeyboardLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vorlix::XkbTranslator;
using vorlix::ui::KeyboardLayout;

class KeyboardLayoutTest : public ::testing::Test {
 protected:
  // The next test compiles the session's keymap afresh.
  void TearDown() override { KeyboardLayout::useTranslator(XkbTranslator::fromNames(KeyboardLayout::sessionNames())); }
};

TEST_F(KeyboardLayoutTest, TheIdentifierFollowsTheActiveGroup) {
  KeyboardLayout::useTranslator(XkbTranslator::fromNames({.layout = "us,de"}));
  EXPECT_EQ(KeyboardLayout::id(), "xkb:us");
  EXPECT_EQ(KeyboardLayout::id(), "xkb:us");
  // The group is switched on the translator itself, past useGroup, so id() must look at the active
  // group on each call instead of keeping its first answer.
  KeyboardLayout::translator()->setActiveGroup(1);
  EXPECT_EQ(KeyboardLayout::id(), "xkb:de");
  KeyboardLayout::translator()->setActiveGroup(0);
  EXPECT_EQ(KeyboardLayout::id(), "xkb:us");
}

TEST_F(KeyboardLayoutTest, AVariantStandsInParentheses) {
  KeyboardLayout::useTranslator(XkbTranslator::fromNames({.layout = "de", .variant = "nodeadkeys"}));
  EXPECT_EQ(KeyboardLayout::id(), "xkb:de(nodeadkeys)");
}

TEST_F(KeyboardLayoutTest, AnotherGroupOrKeymapTellsThatTheLayoutChanged) {
  KeyboardLayout::useTranslator(XkbTranslator::fromNames({.layout = "us,de"}));
  std::vector<std::string> told;
  const vorlix::Connection watching =
      KeyboardLayout::changed().connect([&told] { told.push_back(KeyboardLayout::id().value_or("none")); });
  KeyboardLayout::useGroup(1);
  KeyboardLayout::useGroup(1);
  KeyboardLayout::useGroup(7);
  // By now the identifier is "xkb:de" already, so a keymap with only that layout is no change,
  // just as the repeated group 1 and group 7 of a two-layout keymap were none.
  KeyboardLayout::useTranslator(XkbTranslator::fromNames({.layout = "de"}));
  KeyboardLayout::useTranslator(XkbTranslator::fromNames({.layout = "fr"}));
  EXPECT_EQ(told, (std::vector<std::string>{"xkb:de", "xkb:fr"}));
}

TEST_F(KeyboardLayoutTest, WithoutAKeymapThereIsNoIdentifier) {
  KeyboardLayout::useTranslator(std::nullopt);
  EXPECT_EQ(KeyboardLayout::translator(), nullptr);
  EXPECT_EQ(KeyboardLayout::id(), std::nullopt);
}

}  // namespace
