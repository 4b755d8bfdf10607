#include "platform/XkbLayoutNames.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace {

using vorlix::Environment;
using vorlix::XkbLayoutNames;

TEST(XkbLayoutNames, GroupNamesPairEachLayoutWithItsVariant) {
  const XkbLayoutNames names{.layout = "us,de,fr", .variant = ",nodeadkeys,"};
  EXPECT_EQ(names.groupName(0), "us");
  EXPECT_EQ(names.groupName(1), "de(nodeadkeys)");
  EXPECT_EQ(names.groupName(2), "fr");
  EXPECT_EQ(names.groupName(3), std::nullopt);
  EXPECT_EQ(XkbLayoutNames{}.groupName(0), std::nullopt);
}

TEST(XkbLayoutNames, TheServersRulesPropertyHoldsFiveFields) {
  using namespace std::string_literals;
  EXPECT_EQ(vorlix::layoutNamesFromRulesProperty("evdev\0pc105\0us,de\0,nodeadkeys\0grp:alt_shift_toggle\0"s),
            (XkbLayoutNames{"evdev", "pc105", "us,de", ",nodeadkeys", "grp:alt_shift_toggle"}));
  EXPECT_EQ(vorlix::layoutNamesFromRulesProperty("evdev\0pc105\0fr"s), (XkbLayoutNames{"evdev", "pc105", "fr", "", ""}));
  EXPECT_EQ(vorlix::layoutNamesFromRulesProperty("evdev\0pc105\0\0\0\0"s), std::nullopt);
  EXPECT_EQ(vorlix::layoutNamesFromRulesProperty(""), std::nullopt);
}

TEST(XkbLayoutNames, TheKeyboardDefaultsFileIsReadAsItsAssignments) {
  const std::string file =
      "# KEYBOARD CONFIGURATION FILE\n"
      "XKBMODEL=\"pc105\"\n"
      "  XKBLAYOUT=\"de\"\n"
      "XKBVARIANT='nodeadkeys'\r\n"
      "XKBOPTIONS=\"\"\n"
      "BACKSPACE=\"guess\"\n";
  EXPECT_EQ(vorlix::layoutNamesFromKeyboardDefaults(file), (XkbLayoutNames{"", "pc105", "de", "nodeadkeys", ""}));
  EXPECT_EQ(vorlix::layoutNamesFromKeyboardDefaults("XKBMODEL=pc105\n"), std::nullopt);
}

TEST(XkbLayoutNames, TheSessionTakesTheEnvironmentThenTheDefaultsFileThenUs) {
  const vorlix::testing::TemporaryFolder folder;
  const auto defaults = folder.path() / "keyboard";
  vorlix::testing::writeFile(defaults, "XKBLAYOUT=fr\n");
  const Environment withLayout{.variables = {{"XKB_DEFAULT_LAYOUT", "de"}, {"XKB_DEFAULT_VARIANT", "nodeadkeys"}}};
  const Environment empty{};
  EXPECT_EQ(vorlix::sessionLayoutNames(withLayout, defaults).groupName(0), "de(nodeadkeys)");
  EXPECT_EQ(vorlix::sessionLayoutNames(empty, defaults).groupName(0), "fr");
  EXPECT_EQ(vorlix::sessionLayoutNames(empty, folder.path() / "missing").groupName(0), "us");
}

}  // namespace
