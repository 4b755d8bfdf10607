// vorlix-kit run as another program runs it.

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunCommand.h"

namespace {

using nimbrel::tools::testing::CommandOutput;
using nimbrel::tools::testing::runCommand;

CommandOutput kit(const std::string& arguments) {
  return runCommand(std::string(VORLIX_KIT_TOOL) + " " + arguments + " 2>/dev/null");
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> split;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) split.push_back(line);
  return split;
}

TEST(VorlixKit, GlyphsSpellShortcutsAsMenusShowThem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"shift+super+k", "⇧⌘K"},      {"super+shift+k", "⇧⌘K"},     {"ctrl+alt+return", "⌃⌥⏎"},
      {"/", "/"},                     {"ctrl++", "⌃+"},              {"+", "+"},
      {"alt+é", "⌥É"},                {"escape", "⎋"},               {"delete", "⌫"},
      {"forwarddelete", "⌦"},         {"space", "␣"},                {"tab", "⇥"},
      {"up", "▲"},                    {"down", "▼"},                 {"left", "◀"},
      {"right", "▶"},                 {"pageup", "↑"},               {"pagedown", "↓"},
      {"home", "⤒"},                  {"end", "⤓"},                  {"ctrl+shift+alt+super+1", "⌃⌥⇧⌘1"},
  };
  for (const auto& [shortcut, glyphs] : cases) {
    const CommandOutput ran = kit("glyphs '" + shortcut + "'");
    EXPECT_EQ(ran.status, 0) << shortcut;
    EXPECT_EQ(ran.out, glyphs + "\n") << shortcut;
  }
}

TEST(VorlixKit, GlyphsRefuseWhatIsNoShortcut) {
  for (const char* shortcut : {"hyper+k", "ctrl+kk", "ctrl+", "a+", "''"}) {
    const CommandOutput ran = kit(std::string("glyphs ") + shortcut);
    EXPECT_EQ(ran.status, 2) << shortcut;
    EXPECT_EQ(ran.out, "") << shortcut;
  }
  EXPECT_EQ(kit("glyphs").status, 2);
  EXPECT_EQ(kit("no-such-subcommand").status, 2);
}

TEST(VorlixKit, CursorsNameFifteenDifferentCursorsInTheStylesOrder) {
  const CommandOutput ran = kit("cursors");
  ASSERT_EQ(ran.status, 0);
  const std::vector<std::string> listed = lines(ran.out);
  const std::vector<std::string> styles = {
      "default",      "grabIdle",   "grabActive",      "horizontalText", "verticalText",
      "link",         "resizeLeft", "resizeRight",     "resizeUp",       "resizeDown",
      "resizeUpDown", "resizeLeftRight", "contextMenu", "crosshair",     "operationNotAllowed",
  };
  ASSERT_EQ(listed.size(), styles.size()) << ran.out;
  std::set<std::string> cursors;
  for (std::size_t at = 0; at < styles.size(); ++at) {
    const std::size_t space = listed[at].find(' ');
    ASSERT_NE(space, std::string::npos) << listed[at];
    EXPECT_EQ(listed[at].substr(0, space), styles[at]);
    cursors.insert(listed[at].substr(space + 1));
  }
  EXPECT_EQ(listed.front(), "default ArrowCursor");
  EXPECT_EQ(cursors.size(), styles.size()) << ran.out;
}

}  // namespace
