/*
 * Covers how layout names are classified, which source of names wins, and what remains after a
 * failed reload or a refused name. The tests go through the C interface where the embedder would,
 * and replace the process environment with a map they control.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using nimbrel::platform::testing::TestEnvironment;
using nimbrel::testing::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both names must match exactly: "usa" and "intl2" give no layout although they begin with known
// names.
TEST(KeyboardLayout, OfLayoutAndVariantNames) {
  EXPECT_EQ(keyboardLayoutOf("us", ""), KeyboardLayout::us_standard);
  EXPECT_EQ(keyboardLayoutOf("us", "intl"), KeyboardLayout::us_international);
  EXPECT_EQ(keyboardLayoutOf("us", "dvorak"), std::nullopt);
  EXPECT_EQ(keyboardLayoutOf("us", "intl2"), std::nullopt);
  EXPECT_EQ(keyboardLayoutOf("usa", ""), std::nullopt);
  EXPECT_EQ(keyboardLayoutOf("de", ""), std::nullopt);
}

// An app reading from a controlled environment. The environment is declared before the app that
// points to it, so it is destroyed after it. The pointer is set once the app exists, so the
// variables count from the next keyboardChanged.
struct AppWithEnvironment {
  explicit AppWithEnvironment(std::map<std::string, std::string, std::less<>> variables = {}) {
    environment.variables = std::move(variables);
    app.app->environment = &environment;
  }
  EmbeddedApp& operator*() { return *app.app; }

  TestEnvironment environment;
  TestApp app;
};

TEST(KeyboardLayout, TheEmbeddersNamesThenTheEnvironmentsThenUs) {
  AppWithEnvironment app({{"XKB_DEFAULT_LAYOUT", "us"}, {"XKB_DEFAULT_VARIANT", "intl"}});
  (*app).keyboardChanged();
  EXPECT_EQ((*app).keyboard_layout, KeyboardLayout::us_international);
  ASSERT_TRUE((*app).keymap);
  EXPECT_EQ((*app).keymap->variant(), "intl");

  // The environment still says "us" with "intl", so reading "de" afterwards shows that the
  // embedder's names come first.
  ASSERT_TRUE(nimbrel_app_set_keyboard_layout((*app).handle(), "de", nullptr));
  // Named, not yet read.
  EXPECT_EQ((*app).keyboard_layout, KeyboardLayout::us_international);
  nimbrel_app_keyboard_changed((*app).handle());
  EXPECT_EQ((*app).keyboard_layout, std::nullopt);
  EXPECT_EQ((*app).keymap->layout(), "de");

  ASSERT_TRUE(nimbrel_app_set_keyboard_layout((*app).handle(), nullptr, nullptr));
  // With the embedder's names dropped and no variables left, only the built-in "us" remains.
  app.environment.variables.clear();
  nimbrel_app_keyboard_changed((*app).handle());
  EXPECT_EQ((*app).keyboard_layout, KeyboardLayout::us_standard);
  EXPECT_EQ((*app).keymap->layout(), "us");
}

TEST(KeyboardLayout, AFailedReloadKeepsTheOldKeymap) {
  AppWithEnvironment app;
  ASSERT_TRUE(nimbrel_app_set_keyboard_layout((*app).handle(), "us", "intl"));
  nimbrel_app_keyboard_changed((*app).handle());
  // Kept to compare by address: the same compiled object must survive, not an equal one compiled
  // again.
  const xkb_keymap* const before = (*app).keymap->keymap();

  // Capturing starts after the good reload, so the failed one must account for the single line
  // expected.
  LogCapture log;
  ASSERT_TRUE(nimbrel_app_set_keyboard_layout((*app).handle(), "no-such-layout", ""));
  nimbrel_app_keyboard_changed((*app).handle());
  EXPECT_THAT(log.lines(),
              ElementsAre("error(embedded_window): error reloading keyboard map err=error.GetInputSourceFailed"));
  EXPECT_EQ((*app).keymap->keymap(), before);
  EXPECT_EQ((*app).keyboard_layout, KeyboardLayout::us_international);
}

TEST(KeyboardLayout, NamesTooLongAreRefused) {
  AppWithEnvironment app;
  // The two calls put the 64 characters in the layout and then in the variant, since either one
  // alone must cause the refusal.
  const std::string long_name(64, 'a');
  EXPECT_FALSE(nimbrel_app_set_keyboard_layout((*app).handle(), long_name.c_str(), ""));
  EXPECT_FALSE(nimbrel_app_set_keyboard_layout((*app).handle(), "us", long_name.c_str()));
  LogCapture log;
  nimbrel_app_keyboard_changed((*app).handle());
  // No error logged and a plain "us" result show that neither refused call left a name behind to
  // be compiled.
  EXPECT_THAT(log.lines(), IsEmpty());
  EXPECT_EQ((*app).keyboard_layout, KeyboardLayout::us_standard);
}

}  // namespace
}  // namespace nimbrel::surface
