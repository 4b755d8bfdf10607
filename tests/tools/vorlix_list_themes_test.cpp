// The list-themes action's plain list through the built program, with theme
// folders of the test's own: the user's in the XDG configuration folder and
// the resources' named by NIMBREL_RESOURCES_DIR.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "VorlixRun.h"

namespace {

using nimbrel::testing::writeFile;
using nimbrel::tools::testing::VorlixHome;
using nimbrel::tools::testing::VorlixRun;

constexpr std::string_view missing_resources =
    "Could not find the Nimbrel resources directory. Please ensure that Nimbrel is installed correctly.\n";

class VorlixListThemes : public ::testing::Test {
 protected:
  VorlixListThemes() {
    writeFile(user("Night"), "background = #000000\n");
    writeFile(user("aB"), "background = #ffffff\n");
    writeFile(user(".DS_Store"), "");
    writeFile(user("Rose Pine"), "background = #191724\n");
    writeFile(resource("a_b"), "background = #000000\n");
    writeFile(resource("rose"), "background = #faf4ed\n");
    writeFile(resource("Night"), "background = #ffffff\n");
    writeFile(resource("Broken"), "");
    writeFile(resource(".DS_Store"), "");
  }

  std::string user(const std::string& name) const { return home.directory / ("config/nimbrel/themes/" + name); }
  std::string resource(const std::string& name) const { return home.directory / ("resources/themes/" + name); }

  VorlixRun list(const std::string& arguments) const {
    return home.run("+list-themes " + arguments,
                    {.variables = {{"NIMBREL_RESOURCES_DIR", home.directory / "resources"}}});
  }

  const VorlixHome home;
};

TEST_F(VorlixListThemes, PipedOutputIsThePlainListInFoldedOrder) {
  const VorlixRun run = list("");
  EXPECT_EQ(run.status, 0);
  // Folding to lower case puts "_" (0x5F) before "b"; a prefix comes first;
  // equal names keep the user's folder first.
  EXPECT_EQ(run.out,
            "a_b (resources)\n"
            "aB (user)\n"
            "Broken (resources)\n"
            "Night (user)\n"
            "Night (resources)\n"
            "rose (resources)\n"
            "Rose Pine (user)\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(list("--plain").out, run.out);
}

TEST_F(VorlixListThemes, PathFollowsEachName) {
  const VorlixRun run = list("--path --color=light");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "aB (user) " + user("aB") + "\n" + "Night (resources) " + resource("Night") + "\n" +
                         "rose (resources) " + resource("rose") + "\n");
}

TEST_F(VorlixListThemes, ColorChoosesByTheBackgroundsLuminance) {
  const VorlixRun dark = list("--color=dark");
  EXPECT_EQ(dark.status, 0);
  EXPECT_EQ(dark.out, "a_b (resources)\nNight (user)\nRose Pine (user)\n");
  // The empty theme file cannot be classified: left out, once, with a word.
  EXPECT_EQ(dark.err, "warning: theme " + resource("Broken") + " could not be loaded and is left out\n");

  const VorlixRun light = list("--color=light");
  EXPECT_EQ(light.out, "aB (user)\nNight (resources)\nrose (resources)\n");
  EXPECT_EQ(list("--color=all").out, list("").out);
}

TEST(VorlixListThemesWithoutResources, WarnsAndListsTheUsersThemes) {
  const VorlixHome home;
  writeFile(home.directory / "config/nimbrel/themes/Mine", "background = #000000\n");
  // A program copied away from its build finds no resources folder.
  const std::string copy = home.directory / "vorlix";
  std::filesystem::copy_file(NIMBREL_VORLIX, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  const VorlixRun output = home.run("+list-themes", {.program = copy});
  EXPECT_EQ(output.status, 0);
  EXPECT_EQ(output.err, missing_resources);
  EXPECT_EQ(output.out, "Mine (user)\n");
}

}  // namespace
