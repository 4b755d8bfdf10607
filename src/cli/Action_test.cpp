/*
 * Tests how the program's words select an action, and how actions map to names and back. The first
 * test is a table in which each row is a whole command line, program path included, with the
 * result expected of detect(). The second walks the actions by number and checks both directions
 * of the name mapping against a list written out by hand.
 */
#include "cli/Action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nimbrel::cli {
namespace {

// `expected` tells three outcomes apart: an action, nullopt when the words ask for none, and an
// error when they ask wrongly.
struct DetectCase {
  std::vector<const char*> words;
  Result<std::optional<Action>> expected;
  const char* why;
};

TEST(ActionDetect, Cases) {
  using std::nullopt;
  const auto invalid = fail(Error::InvalidAction);
  const auto multiple = fail(Error::MultipleActions);
  // Several rows fix an order of checks. "+boo +bogus" gives MultipleActions, so a second action
  // word is counted before its name is looked up, while a lone "+bogus" gives InvalidAction. "-e"
  // ends the scan only while no action word has been seen: after "+new-window" a later "+version"
  // still counts as a second one.
  const DetectCase cases[] = {
      {{}, nullopt, "no words at all"},
      {{"vorlix"}, nullopt, "only the program path"},
      {{"vorlix", "--font-size=12", ""}, nullopt, "options and an empty word name nothing"},
      {{"vorlix", "+version"}, Action::version, "the version word"},
      {{"vorlix", "--version"}, Action::version, "the version flag"},
      {{"vorlix", "+list-fonts"}, Action::list_fonts, "an action word"},
      {{"vorlix", "+new-window"}, Action::new_window, "the last action"},
      {{"vorlix", "--help"}, Action::help, "help flag alone"},
      {{"vorlix", "-h"}, Action::help, "short help flag alone"},
      {{"vorlix", "-h", "--font-size=3"}, Action::help, "help flag among options"},
      {{"vorlix", "+show-config", "--version"}, Action::version, "version after an action replaces it"},
      {{"vorlix", "--help", "--version"}, Action::version, "version after help"},
      {{"vorlix", "-e", "+version"}, nullopt, "an action word after -e is the command's"},
      {{"vorlix", "--help", "-e", "top"}, nullopt, "-e drops an earlier help flag"},
      {{"vorlix", "-e", "--version"}, nullopt, "the version flag after -e is the command's"},
      {{"vorlix", "+new-window", "-e", "top"}, Action::new_window, "-e after an action does not stop"},
      {{"vorlix", "+new-window", "-e", "+version"}, multiple, "nor does it hide a second action word"},
      {{"vorlix", "+list-fonts", "--help"}, Action::list_fonts, "help after an action is the action's"},
      {{"vorlix", "--help", "+list-fonts"}, Action::list_fonts, "help before an action is the action's"},
      {{"vorlix", "+boo", "+bogus"}, multiple, "second action word, its name unread"},
      {{"vorlix", "+boo", "+"}, multiple, "second lone plus"},
      {{"vorlix", "+bogus"}, invalid, "unknown name"},
      {{"vorlix", "+"}, invalid, "lone plus"},
      {{"vorlix", "+Version"}, invalid, "names are case-sensitive"},
      {{"vorlix", "+version "}, invalid, "no trimming"},
      {{"vorlix", "+bogus", "--version"}, invalid, "the scan stops at a bad name"},
      {{"vorlix", "--version=1"}, nullopt, "version flag with a value is no flag"},
      {{"vorlix", "--Version"}, nullopt, "version flag is case-sensitive"},
      {{"+help"}, Action::help, "a program path beginning with a plus is an action word"},
      {{"+nimbrel"}, invalid, "and fails when it names no action"},
  };
  for (const auto& c : cases) {
    // The reason is printed on failure, since the rows carry no other label.
    EXPECT_EQ(detect(c.words), c.expected) << c.why;
  }
}

TEST(Action, NamesParseBackInListOrder) {
  // Must follow the order of the enumeration, because entry i is compared with Action(i):
  // "list-fonts" stands at 2, so Action(2) has to be list_fonts.
  const char* const listed[] = {"version",      "help",           "list-fonts",      "list-keybinds",
                                "list-themes",  "list-colors",    "list-actions",    "ssh-cache",
                                "edit-config",  "show-config",    "explain-config",  "validate-config",
                                "show-face",    "crash-report",   "boo",             "new-window"};
  // An assertion rather than an expectation: the loop below indexes the list up to action_count,
  // and would read past its end if an action were added without its name here.
  ASSERT_EQ(std::size(listed), action_count);
  for (std::size_t i = 0; i < action_count; ++i) {
    EXPECT_EQ(actionName(Action(i)), listed[i]);
    EXPECT_EQ(parseAction(listed[i]), Action(i));
  }
  EXPECT_EQ(parseAction(""), fail(Error::InvalidAction));
  // The enumerator's spelling, with an underscore, is not accepted as the action's name.
  EXPECT_EQ(parseAction("list_fonts"), fail(Error::InvalidAction));
}

}  // namespace
}  // namespace nimbrel::cli
