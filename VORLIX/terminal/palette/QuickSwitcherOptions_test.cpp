/*
 * Checks the quick switcher's option builders and path helpers against hand-made sources. The
 * builder tests fill a QuickSwitcherSources, pass in the actions of a Recorder, then compare
 * titles, identifiers and the calls logged when an option's actions are run. Building the options
 * logs nothing by itself, so the recorded calls show exactly which actions a test ran. The folder
 * listing test works on temporary folders on disk instead, and the last test covers the joined
 * list.
 */
#include "terminal/palette/QuickSwitcherOptions.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Reduces options to their titles in order, so a whole list can be matched at once.
std::vector<std::string> titles(const std::vector<CommandOption>& options) {
  std::vector<std::string> found;
  for (const CommandOption& option : options) found.push_back(option.title());
  return found;
}

// Counts from zero: numbered("r", 3) gives r0, r1 and r2, so the number is also the index.
std::vector<std::string> numbered(const std::string& prefix, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(prefix + std::to_string(i));
  return texts;
}

// Every action writes what it was asked for.
struct Recorder {
  // The callbacks capture this recorder by pointer, so it must outlive the options built from them
  // and stay at the same address.
  QuickSwitcherActions actions() {
    return {.presentPane = [this](std::uintptr_t pane) { calls.push_back("present " + std::to_string(pane)); },
            .openProject = [this](const UUID& id) { calls.push_back("project " + id.string()); },
            .changeDirectory = [this](const std::string& folder) { calls.push_back("cd " + folder); },
            .openFolderInNewSplit = [this](const std::string& folder) { calls.push_back("split cd " + folder); },
            .runHere = [this](const std::string& command) { calls.push_back("run " + command); },
            .runInNewSplit = [this](const std::string& command) { calls.push_back("split run " + command); }};
  }
  std::vector<std::string> calls;
};

TEST(QuickSwitcherOptionsTest, PaneTitlesFallBackFromOverrideToPaneToWindowToUntitled) {
  // Panes 1 and 2 show the override, even over "vim". The second window's empty override is passed
  // over, so pane 3 shows its own title and pane 4, without one, its window's. Pane 5 has none of
  // the three.
  const QuickSwitcherSources sources{
      .windows = {{.titleOverride = "Build", .title = "w1", .panes = {{1, "vim", {}}, {2, "", {}}}},
                  {.titleOverride = "", .title = "w2", .panes = {{3, "htop", {}}, {4, "", {}}}},
                  {.title = "", .panes = {{5, "", {}}}}}};
  Recorder recorder;
  EXPECT_THAT(titles(quickSwitcherPaneOptions(sources, recorder.actions())),
              ElementsAre("Build", "Build", "htop", "w2", "Untitled"));
}

TEST(QuickSwitcherOptionsTest, APaneCarriesItsIdentityColourAndActions) {
  // Pane 42 has a working directory and pane 7 has none. 42 is listed first, so list order and key
  // order differ.
  const QuickSwitcherSources sources{
      .windows = {{.title = "w", .tabColor = TerminalTabColor::red, .panes = {{42, "a", "/home/u/src"}, {7, "b", {}}}}},
      .home = "/home/u"};
  Recorder recorder;
  const std::vector<CommandOption> options = quickSwitcherPaneOptions(sources, recorder.actions());
  // Asserting the size stops the test before options[1] could be read out of bounds.
  ASSERT_THAT(options, SizeIs(2));
  const CommandOption& withFolder = options[0];
  EXPECT_EQ(withFolder.commandID(), "tab:42");
  EXPECT_EQ(withFolder.subtitle(), "~/src");
  EXPECT_EQ(withFolder.loweredSubtitle(), "~/src");
  EXPECT_EQ(withFolder.badge(), "Tab");
  EXPECT_EQ(withFolder.leadingIcon(), "rectangle.on.rectangle");
  EXPECT_EQ(withFolder.leadingColor(), displayColor(TerminalTabColor::red));
  EXPECT_EQ(withFolder.alternateHint(), "open here in new split");
  withFolder.action()();
  withFolder.alternateAction()();
  // The split gets the full path, not the abbreviated subtitle.
  EXPECT_THAT(recorder.calls, ElementsAre("present 42", "split cd /home/u/src"));

  const CommandOption& withoutFolder = options[1];
  EXPECT_EQ(withoutFolder.subtitle(), std::nullopt);
  EXPECT_EQ(withoutFolder.loweredSubtitle(), "");
  EXPECT_EQ(withoutFolder.alternateHint(), std::nullopt);
  EXPECT_FALSE(withoutFolder.alternateAction());
  // Pane keys order by the identities' numbers, not their texts.
  EXPECT_TRUE(*withoutFolder.sortKey() < *withFolder.sortKey());
  // The reverse check rules out a comparison that would be true both ways.
  EXPECT_FALSE(*withFolder.sortKey() < *withoutFolder.sortKey());
}

TEST(QuickSwitcherOptionsTest, AbbreviationIsAPlainPrefixTest) {
  EXPECT_EQ(abbreviatedPath("/home/u/x", "/home/u"), "~/x");
  EXPECT_EQ(abbreviatedPath("/home/u", "/home/u"), "~");
  EXPECT_EQ(abbreviatedPath("/home/user2", "/home/u"), "~ser2");
  EXPECT_EQ(abbreviatedPath("/srv/x", "/home/u"), "/srv/x");
  // With no home known, the path must come back unchanged rather than gain a "~".
  EXPECT_EQ(abbreviatedPath("/srv/x", ""), "/srv/x");
}

TEST(QuickSwitcherOptionsTest, ProjectsListInStoreOrderWithUpperCaseIds) {
  TerminalProject first{.id = UUID(), .name = "Alpha", .folderPath = "/home/u/alpha"};
  // Has no folder path, so its option must have no subtitle.
  TerminalProject second{.id = UUID(), .name = "Beta"};
  const QuickSwitcherSources sources{.projects = {first, second}, .home = "/home/u"};
  Recorder recorder;
  const std::vector<CommandOption> options = quickSwitcherProjectOptions(sources, recorder.actions());
  ASSERT_THAT(titles(options), ElementsAre("Alpha", "Beta"));
  const std::string id = first.id.string();
  // The hex digits a to f must not appear in lower case in the text that the identifier is built
  // from.
  EXPECT_TRUE(std::ranges::none_of(id, [](char c) { return c >= 'a' && c <= 'f'; }));
  EXPECT_EQ(options[0].commandID(), "project:" + id);
  EXPECT_EQ(options[0].subtitle(), "~/alpha");
  EXPECT_EQ(options[1].subtitle(), std::nullopt);
  EXPECT_EQ(options[0].badge(), "Project");
  EXPECT_FALSE(options[0].alternateAction());
  // Running the second option shows that the action holds its own project's id, not the first
  // one's.
  options[1].action()();
  EXPECT_THAT(recorder.calls, ElementsAre("project " + second.id.string()));
}

TEST(QuickSwitcherOptionsTest, AFileEntryChangesToItsFolderAndAFolderToItself) {
  const QuickSwitcherSources sources{
      .folderEntries = {{"/home/u/src/lib", true}, {"/home/u/src/README.md", false}}, .home = "/home/u"};
  Recorder recorder;
  const std::vector<CommandOption> options = quickSwitcherFolderOptions(sources, recorder.actions());
  ASSERT_THAT(titles(options), ElementsAre("lib", "README.md"));
  EXPECT_EQ(options[0].commandID(), "file:/home/u/src/lib");
  EXPECT_EQ(options[0].subtitle(), "~/src");
  EXPECT_EQ(options[0].leadingIcon(), "folder.fill");
  EXPECT_EQ(options[0].badge(), "Folder");
  EXPECT_EQ(options[1].leadingIcon(), "doc");
  EXPECT_EQ(options[1].badge(), "File");
  EXPECT_EQ(options[1].alternateHint(), "open in new split");
  // Both actions run for both entries: the folder lib is passed as it is, while README.md yields
  // its parent, /home/u/src.
  for (const CommandOption& option : options) {
    option.action()();
    option.alternateAction()();
  }
  EXPECT_THAT(recorder.calls, ElementsAre("cd /home/u/src/lib", "split cd /home/u/src/lib", "cd /home/u/src",
                                          "split cd /home/u/src"));
}

TEST(QuickSwitcherOptionsTest, AFolderListsAtMostSeventyFiveVisibleEntries) {
  testing::TemporaryFolder folder;
  // 200 files and the folder sub make 201 visible entries, well over the limit of 75. The 10
  // hidden folders must not appear, whatever order the listing takes.
  for (const std::string& name : numbered("entry", 200)) testing::writeFile(folder.path() / name, "x");
  for (const std::string& name : numbered(".hidden", 10)) std::filesystem::create_directory(folder.path() / name);
  std::filesystem::create_directory(folder.path() / "sub");
  const auto entries = visibleFolderEntries(folder.path().string());
  ASSERT_THAT(entries, SizeIs(75));
  EXPECT_TRUE(std::ranges::none_of(entries, [](const auto& entry) {
    return std::filesystem::path(entry.path).filename().string().starts_with('.');
  }));

  testing::TemporaryFolder small;
  std::filesystem::create_directory(small.path() / "dir");
  testing::writeFile(small.path() / "file", "x");
  testing::writeFile(small.path() / ".dot", "x");
  auto few = visibleFolderEntries(small.path().string());
  // The listing order is unspecified, so sorting by path puts dir before file and makes the index
  // checks stable.
  std::ranges::sort(few, {}, &QuickSwitcherFolderEntry::path);
  ASSERT_THAT(few, SizeIs(2));
  EXPECT_TRUE(few[0].isFolder);
  EXPECT_FALSE(few[1].isFolder);

  // A folder that cannot be listed gives an empty result, not an exception.
  EXPECT_THAT(visibleFolderEntries((folder.path() / "missing").string()), IsEmpty());
}

TEST(QuickSwitcherOptionsTest, ARecentCommandAmongTheFirstFifteenIsNotRepeatedAsHistory) {
  std::vector<std::string> recent = numbered("r", 20);
  // r3 is within the first 15, r0 to r14, so it is dropped from history. r17 is in the recent list
  // but past that cut, so it stays.
  const QuickSwitcherSources sources{.recent = recent, .history = {"r3", "h1", "r17", "h2"}};
  Recorder recorder;
  const std::vector<CommandOption> recentOptions = quickSwitcherRecentOptions(sources, recorder.actions());
  ASSERT_THAT(recentOptions, SizeIs(15));
  EXPECT_EQ(recentOptions[0].commandID(), "shellcmd:r0");
  EXPECT_EQ(recentOptions[0].badge(), "Recent");
  EXPECT_EQ(recentOptions[0].leadingIcon(), "arrow.uturn.left");
  const std::vector<CommandOption> history = quickSwitcherHistoryOptions(sources, recorder.actions());
  EXPECT_THAT(titles(history), ElementsAre("h1", "r17", "h2"));
  EXPECT_EQ(history[1].badge(), "History");
  EXPECT_EQ(history[1].leadingIcon(), "clock");
  EXPECT_EQ(history[1].alternateHint(), "run in new split");
  history[0].action()();
  history[0].alternateAction()();
  EXPECT_THAT(recorder.calls, ElementsAre("run h1", "split run h1"));
}

TEST(QuickSwitcherOptionsTest, HistoryTakesItsFirstSeventyFiveBeforeDroppingRecents) {
  std::vector<std::string> history = numbered("h", 100);
  // The first 75 are h0 to h74. h0 is dropped as recent, which leaves 74, h1 to h74; h75 does not
  // move up to fill the gap, and h80 lies past the cut.
  const QuickSwitcherSources sources{.recent = {"h0", "h80"}, .history = history};
  Recorder recorder;
  const std::vector<CommandOption> options = quickSwitcherHistoryOptions(sources, recorder.actions());
  ASSERT_THAT(options, SizeIs(74));
  EXPECT_EQ(options.front().title(), "h1");
  EXPECT_EQ(options.back().title(), "h74");
}

TEST(QuickSwitcherOptionsTest, TheGroupsComeInOrder) {
  // One entry per group, so each title stands for its group in the joined order.
  const QuickSwitcherSources sources{.windows = {{.title = "w", .panes = {{1, "pane", {}}}}},
                                     .projects = {{.id = UUID(), .name = "project"}},
                                     .folderEntries = {{"/x/file", false}},
                                     .recent = {"recent"},
                                     .history = {"history"}};
  Recorder recorder;
  EXPECT_THAT(titles(quickSwitcherOptions(sources, recorder.actions())),
              ElementsAre("pane", "project", "file", "recent", "history"));
}

}  // namespace
}  // namespace vorlix
