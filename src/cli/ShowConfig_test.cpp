/*
 * Checks show-config's text through its configuration and print steps, without the pager.
 * Temporary homes stand in for the user's, so loading reads only files the tests write. The main
 * test feeds the printed text back through loading and compares the two configurations key by key;
 * the others fix what is printed for the defaults and when the user's file counts.
 */
#include "cli/ShowConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "base/TestWriters.h"
#include "config/KeyTable.h"
#include "support/TemporaryHome.h"

namespace nimbrel::cli::showConfig {
namespace {

using input::testing::StringWriter;
using nimbrel::testing::TemporaryHome;
using nimbrel::testing::writeFile;

std::unique_ptr<config::Config> loaded(const TemporaryHome& home) {
  return config::Config::load(heapAllocator(), {home.environment, std::nullopt}).value();
}

// Runs the same two steps as the action, choosing the configuration and then printing it, but into
// a string.
std::string shown(const TemporaryHome& home, const ShowConfigOptions& options) {
  const std::unique_ptr<config::Config> config = configuration(options, {home.environment, std::nullopt}).value();
  StringWriter out;
  EXPECT_TRUE(print(*config, options, out));
  return out.text;
}

// What show-config prints of a user's configuration, loaded as that user's
// file, is the same configuration.
TEST(ShowConfig, TheUsersConfigurationLoadsBackFromWhatItPrints) {
  TemporaryHome fixture;
  // The values are chosen to be hard to write back: a repeated key, a quoted title with a comma, a
  // key sequence, an unbind, an escaped line feed, and a pair of paddings.
  writeFile(fixture.xdgFile("config.nimbrel"),
            "font-size = 15.5\n"
            "font-family = First Family\n"
            "font-family = Second\n"
            "title = \"a title, with a comma\"\n"
            "keybind = ctrl+a>n=new_split:left\n"
            "keybind = ctrl+shift+w=unbind\n"
            "keybind = ctrl+t=text:hi\\n\n"
            "window-padding-x = 3,4\n"
            "cursor-style = underline\n"
            "env = A=b\n"
            "copy-on-select = false\n");
  const std::unique_ptr<config::Config> expected = loaded(fixture);
  const std::string text = shown(fixture, {});
  EXPECT_NE(text.find("font-size = 15.5\n"), std::string::npos) << text;

  // A second home keeps the printed text apart from the original file, so only what was printed
  // can be loaded.
  TemporaryHome again;
  writeFile(again.xdgFile("config.nimbrel"), text);
  const std::unique_ptr<config::Config> read_back = loaded(again);
  EXPECT_TRUE(read_back->_diagnostics.diagnostics().empty());
  // Goes through every key by its number, so a key that the file above does not set must survive
  // the round trip too.
  for (std::size_t i = 0; i < config::key_count; ++i) {
    const config::Key key = config::Key(i);
    EXPECT_FALSE(config::Config::changed(*expected, *read_back, key)) << config::keyName(key);
  }
}

// A loaded record also differs from the defaults where loading finished it
// (the command, the working directory), so the defaults themselves show
// what prints for a configuration left as it is.
TEST(ShowConfig, ADefaultConfigurationPrintsNothingUnlessAllIsAsked) {
  const TemporaryHome home;
  const std::unique_ptr<config::Config> untouched = config::Config::makeDefault().value();
  StringWriter nothing;
  ASSERT_TRUE(print(*untouched, {}, nothing));
  EXPECT_EQ(nothing.text, "");

  ShowConfigOptions all;
  all.changes_only.value = false;
  StringWriter every_key;
  ASSERT_TRUE(print(*untouched, all, every_key));
  // The leading line feed makes the match a whole line, not the tail of a longer key.
  EXPECT_NE(every_key.text.find("\nfont-size = 13\n"), std::string::npos);
  // Documentation is written as "# " lines, and there must be none unless "--docs" asks for it.
  EXPECT_EQ(every_key.text.find("# "), std::string::npos);

  ShowConfigOptions defaults;
  defaults.default_.value = true;
  EXPECT_EQ(shown(home, defaults), every_key.text) << "changes-only has no effect on the defaults";
  defaults.docs.value = true;
  const std::string documented = shown(home, defaults);
  EXPECT_NE(documented.find("\n# "), std::string::npos);
  // With documentation on, a blank line follows the entry; the plain form is not checked for one.
  EXPECT_NE(documented.find("\nfont-size = 13\n\n"), std::string::npos);
}

TEST(ShowConfig, WithDefaultTheUsersFileIsNotRead) {
  TemporaryHome home;
  writeFile(home.xdgFile("config.nimbrel"), "font-size = 20\n");
  ShowConfigOptions defaults;
  defaults.default_.value = true;
  EXPECT_EQ(shown(home, defaults).find("font-size = 20"), std::string::npos);
  // Only changed keys are printed, so font-size comes first. The check stops at that line because
  // loading may have changed later keys as well.
  EXPECT_TRUE(shown(home, {}).starts_with("font-size = 20\n"));
}

}  // namespace
}  // namespace nimbrel::cli::showConfig
