/*
 * Checks the translation on a German layout, where the character z and the physical Z key sit on
 * different keycodes.
 */
#include "terminal/keys/GlobalKeyGrabs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(GlobalKeyGrabs, APhysicalKeyIsItsKeycodeACharacterTheKeyTypingItAndAnyKeyNone) {
  const std::optional<XkbTranslator> german = XkbTranslator::fromNames({.layout = "de"});
  ASSERT_TRUE(german);
  const nimbrel_input_trigger_s triggers[] = {
      {NIMBREL_TRIGGER_PHYSICAL, NIMBREL_KEY_F5, NIMBREL_MODS_SHIFT},
      {NIMBREL_TRIGGER_UNICODE, 'z', NIMBREL_MODS_CTRL | NIMBREL_MODS_ALT},
      {NIMBREL_TRIGGER_UNICODE, 'z', NIMBREL_MODS_CTRL | NIMBREL_MODS_ALT},  // once
      {NIMBREL_TRIGGER_PHYSICAL, NIMBREL_KEY_Z, NIMBREL_MODS_SUPER},           // the key, whatever it types
      {NIMBREL_TRIGGER_UNICODE, U'\u4e2d', NIMBREL_MODS_SUPER},              // no key types it
      {NIMBREL_TRIGGER_CATCH_ALL, 0, NIMBREL_MODS_CTRL},
      {NIMBREL_TRIGGER_PHYSICAL, 0, 0},
  };
  // Seven triggers leave three grabs. The character z is on keycode 29 and the physical Z key on
  // 52, so both stay; the second z is a duplicate, and the untypable character, the catch-all and
  // physical key 0 yield nothing.
  EXPECT_THAT(keyGrabsFor(triggers, &*german),
              ElementsAre(KeyGrab{71, {.shift = true}}, KeyGrab{29, {.control = true, .option = true}},
                          KeyGrab{52, {.command = true}}));
  EXPECT_THAT(keyGrabsFor(triggers, nullptr), ElementsAre(KeyGrab{71, {.shift = true}}, KeyGrab{52, {.command = true}}))
      << "without a keymap only the physical keys";
  // No triggers give an empty list even with a keymap.
  EXPECT_THAT(keyGrabsFor({}, &*german), IsEmpty());
}

}  // namespace
}  // namespace vorlix
