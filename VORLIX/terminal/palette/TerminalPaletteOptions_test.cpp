/*
 * Checks each family of palette options, then the title order and the assembled snapshot, using
 * hand-made sources and no running application. The tests share one method: `Calls` supplies
 * actions that write a line of text instead of acting, the options are built from them, their
 * closures are invoked, and the recorded lines are compared in order. Exact comparison of those
 * lines also proves what did not happen, since a stray call would add a line.
 */
#include "terminal/palette/TerminalPaletteOptions.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;
namespace Options = TerminalPaletteOptions;

// Every action notes what it was asked to do.
struct Calls {
  std::vector<std::string> lines;

  // The returned functions hold a pointer to this object, so it must outlive each option built
  // from them; the tests declare it first for that reason.
  TerminalPaletteActions actions() {
    const auto note = [this](std::string line) { lines.push_back(std::move(line)); };
    return {
        .performAction = [note](const std::string& action) { note("perform " + action); },
        .runActionInNewSplit = [note](const std::string& action) { note("split+perform " + action); },
        .focusPane = [note](std::uintptr_t pane) { note("focus " + std::to_string(pane)); },
        .openFolderInNewSplit =
            [note](const std::optional<std::string>& folder) { note("split+cd " + folder.value_or("(none)")); },
        .performMenuItem = [note](const std::shared_ptr<MenuItem>& item) { note("menu " + item->title); },
        .runCommand = [note](const std::string& command,
                             bool sendReturn) { note("run " + command + (sendReturn ? " ⏎" : "")); },
        .setDefaultFontSize =
            [note](std::optional<double> size) { note("font " + (size ? std::to_string(*size) : "(none)")); },
        .setTabTitle = [note](std::optional<std::string> title) { note("title " + title.value_or("(none)")); },
        .setTheme = [note](std::optional<std::string> theme) { note("theme " + theme.value_or("(none)")); },
        .renameTabWithAI = [note] { note("rename"); },
        .toggleProvenanceOverlay = [note] { note("provenance"); },
        .attachFile = [note] { note("attach"); },
        .signInGitHubWithToken = [note] { note("gh"); },
    };
  }
};

// Gives null when no option has the id. The pointer refers into `options`, so it is good only
// while that vector exists and is not changed.
const CommandOption* withID(const std::vector<CommandOption>& options, std::string_view id) {
  const auto found =
      std::ranges::find_if(options, [id](const CommandOption& option) { return option.commandID() == id; });
  return found != options.end() ? &*found : nullptr;
}

std::vector<std::string> titles(const std::vector<CommandOption>& options) {
  std::vector<std::string> result;
  for (const CommandOption& option : options) result.push_back(option.title());
  return result;
}

// An option without an id shows up as an empty string, so it makes an exact comparison fail
// instead of going unnoticed.
std::vector<std::string> ids(const std::vector<CommandOption>& options) {
  std::vector<std::string> result;
  for (const CommandOption& option : options) result.push_back(option.commandID().value_or(""));
  return result;
}

Command entry(std::string action) {
  // The key is the part before the first colon: "new_split:right" gives "new_split". With no
  // colon, `find` returns npos and the whole text is the key, as for "reset".
  const std::string key = action.substr(0, action.find(':'));
  return {.title = "Title of " + action, .description = "About " + action, .action = action, .actionKey = key};
}

TEST(TerminalPaletteOptions, ListsCoreEntriesWithTheirShortcutsAndSplitAlternates) {
  Calls calls;
  // The first three entries are the excluded ones, the next two act on windows or palettes, and
  // the last two may run in a split, so each rule of the family has at least one entry to act on.
  const TerminalPaletteSources sources{
      .entries = {entry("toggle_tab_overview"), entry("toggle_window_decorations"), entry("show_gtk_inspector"),
                  entry("toggle_command_palette"), entry("new_tab"), entry("new_split:right"), entry("reset")},
      .entrySymbols = [](std::string_view action) -> std::optional<std::vector<std::string>> {
        if (action == "new_tab") return std::vector<std::string>{"Ctrl", "Shift", "T"};
        return std::nullopt;
      }};
  const std::vector<CommandOption> options = Options::bindingActionOptions(sources, calls.actions());

  // Configuration order is kept here, as this family isn't sorted until the snapshot is built.
  EXPECT_THAT(ids(options), ElementsAre("nimbrel:toggle_command_palette", "nimbrel:new_tab", "nimbrel:new_split:right",
                                        "nimbrel:reset"));
  struct Row {
    std::string_view id;
    bool alternate;
  };
  for (const Row row : {Row{"nimbrel:toggle_command_palette", false}, Row{"nimbrel:new_tab", false},
                        Row{"nimbrel:new_split:right", true}, Row{"nimbrel:reset", true}}) {
    const CommandOption* const option = withID(options, row.id);
    ASSERT_NE(option, nullptr) << row.id;
    // The hint and the action are checked together because they must be present or absent as a
    // pair: a hint alone would promise something that can't be run.
    EXPECT_EQ(static_cast<bool>(option->alternateAction()), row.alternate) << row.id;
    EXPECT_EQ(option->alternateHint(), row.alternate ? std::optional<std::string>("run in new split") : std::nullopt);
  }
  // The lookup is given the full action text. It answers for "new_tab" alone, so "reset" below
  // must come back without symbols.
  EXPECT_THAT(withID(options, "nimbrel:new_tab")->symbols(), Optional(ElementsAre("Ctrl", "Shift", "T")));
  EXPECT_EQ(withID(options, "nimbrel:reset")->symbols(), std::nullopt);
  EXPECT_EQ(withID(options, "nimbrel:reset")->description(), "About reset");

  // The alternate is called first, and the recorded order shows that each closure reaches its own
  // function with the parameter ":right" intact.
  withID(options, "nimbrel:new_split:right")->alternateAction()();
  withID(options, "nimbrel:new_split:right")->action()();
  EXPECT_THAT(calls.lines, ElementsAre("split+perform new_split:right", "perform new_split:right"));
}

TEST(TerminalPaletteOptions, OffersAFocusCommandPerPaneOrderedByIdentityWhenTitlesAreEqual) {
  Calls calls;
  // Identities are deliberately out of build order: pane 9 is built before pane 4, and both show
  // as "shell". Panes 7 and 8 have titles of their own but belong to a window with an override.
  const TerminalPaletteSources sources{
      .windows = {{.title = "shell", .panes = {{.identity = 9, .title = "", .workingDirectory = "/home/me/src"}}},
                  {.title = "shell",
                   .tabColor = TerminalTabColor::blue,
                   .panes = {{.identity = 4, .title = "", .workingDirectory = std::nullopt},
                             {.identity = 6, .title = "vim ~/src", .workingDirectory = "/home/me/src"}}},
                  {.titleOverride = "build box",
                   .title = "shell",
                   .panes = {{.identity = 7, .title = "make"}, {.identity = 8, .title = "tail"}}}},
      .home = "/home/me"};
  const std::vector<CommandOption> snapshot = Options::buildSnapshot(sources, calls.actions());
  std::vector<CommandOption> focus;
  // Filtering the finished snapshot keeps its order, so the sort itself is under test. The
  // dereference relies on every option in the snapshot having an id.
  std::ranges::copy_if(snapshot, std::back_inserter(focus),
                       [](const CommandOption& option) { return option.commandID()->starts_with("focus:"); });

  // The order follows the titles first: "build box", "shell", "vim". Within equal titles the
  // identities decide, which gives 7 before 8, and 4 before 9 although 9 was built first.
  EXPECT_THAT(ids(focus), ElementsAre("focus:7", "focus:8", "focus:4", "focus:9", "focus:6"));
  EXPECT_THAT(titles(focus), ElementsAre("Focus: build box", "Focus: build box", "Focus: shell", "Focus: shell",
                                         "Focus: vim ~/src"));
  // The folder "/home/me/src" is shortened with home "/home/me" and shown, because the title
  // "shell" doesn't contain it.
  EXPECT_EQ(withID(focus, "focus:9")->subtitle(), "~/src");
  // The title already shows the folder.
  EXPECT_EQ(withID(focus, "focus:6")->subtitle(), std::nullopt);
  // This pane has no working directory at all, so there is nothing to show beneath its title.
  EXPECT_EQ(withID(focus, "focus:4")->subtitle(), std::nullopt);
  // The colour comes from the window: pane 4 is in the blue one, and pane 9 is in a window where
  // no colour was set.
  EXPECT_TRUE(withID(focus, "focus:4")->leadingColor().has_value());
  EXPECT_FALSE(withID(focus, "focus:9")->leadingColor().has_value());

  // Pane 4 has no folder, so its alternate passes none. Pane 9 must pass the full path, not the
  // "~/src" from its subtitle.
  withID(focus, "focus:4")->action()();
  withID(focus, "focus:4")->alternateAction()();
  withID(focus, "focus:9")->alternateAction()();
  EXPECT_THAT(calls.lines, ElementsAre("focus 4", "split+cd (none)", "split+cd /home/me/src"));
}

// Holds one item for each reason `menuOptions` has to skip something, mixed with commands that
// must survive: a separator, a hidden item, one without an action, one that only opens a menu, and
// one with a blank title.
Menu menuBar() {
  Menu file{.title = "File"};
  file.add({.title = "New Window", .action = "newWindow:",
            .keyEquivalent = KeyboardShortcut{KeyEquivalent("n"), {.control = true, .shift = true}}});
  file.addSeparator();
  file.add({.title = "Secret", .action = "secret:", .hidden = true});
  file.add({.title = "  Close  ", .action = "performClose:",
            .keyEquivalent = KeyboardShortcut{KeyEquivalent("w"), {.control = true, .option = true}}});
  file.add({.title = "No Action"});
  file.add({.title = "Opens Its Menu", .action = "submenuAction:"});
  file.add({.title = "   ", .action = "blank:"});
  auto recent = std::make_shared<Menu>(Menu{.title = "Open Recent"});
  recent->add({.title = "Clear Menu", .action = "clearRecentDocuments:"});
  // The trailing space is intended: submenu titles go into paths untrimmed, while the title of a
  // command such as "  Close  " is trimmed.
  file.add({.title = "Open Recent ", .submenu = recent});
  auto services = std::make_shared<Menu>(Menu{.title = "Services"});
  // This is an ordinary command, so its absence from the result shows that the whole Services
  // branch was skipped.
  services->add({.title = "Make Note", .action = "makeNote:"});
  file.add({.title = "Services", .submenu = services});

  Menu bar;
  bar.add({.title = "About", .action = "about:"});
  // `file` is moved into the shared submenu here, so additions to it have to come before this
  // line.
  bar.add({.title = "File", .submenu = std::make_shared<Menu>(std::move(file))});
  return bar;
}

TEST(TerminalPaletteOptions, WalksTheMainMenuIntoCommandsWithTheirPathsAndKeys) {
  Calls calls;
  const Menu bar = menuBar();
  const std::vector<CommandOption> options = Options::menuOptions(bar, {}, calls.actions());

  // Four commands remain, in menu order. "Close" has lost its blanks, whereas "Open Recent " keeps
  // its trailing space inside the id.
  EXPECT_THAT(ids(options), ElementsAre("menu:About", "menu:File/New Window", "menu:File/Close",
                                        "menu:File/Open Recent /Clear Menu"));
  // "About" stands directly in the bar, so its path is empty and it gets no subtitle.
  EXPECT_EQ(options[0].subtitle(), std::nullopt);
  EXPECT_EQ(options[1].title(), "New Window");
  EXPECT_EQ(options[1].subtitle(), "File");
  EXPECT_THAT(options[1].symbols(), Optional(ElementsAre("Ctrl", "Shift", "N")));
  // The `option` modifier is shown as "Alt" and the key "w" as a capital.
  EXPECT_THAT(options[2].symbols(), Optional(ElementsAre("Ctrl", "Alt", "W")));
  EXPECT_EQ(options[2].title(), "Close");
  EXPECT_EQ(options[3].subtitle(), "File \u203A Open Recent ");
  EXPECT_EQ(options[0].symbols(), std::nullopt);
  EXPECT_EQ(options[1].leadingIcon(), "command");

  // The recorded title shows that the action carries the menu item it was built from, not just the
  // text of the path.
  options[1].action()();
  EXPECT_THAT(calls.lines, ElementsAre("menu New Window"));
}

TEST(TerminalPaletteOptions, OffersTheCurrentProjectsRunActions) {
  Calls calls;
  const UUID projectID = UUID();
  // The two run actions differ in the points that matter: this one has no icon and doesn't send
  // Return, the next has an empty icon name and does.
  const RunAction test{.id = UUID(), .name = "Test", .command = "make test", .icon = std::nullopt, .sendReturn = false};
  const RunAction serve{.id = UUID(), .name = "Serve", .command = "npm start", .icon = "", .sendReturn = true};
  TerminalPaletteSources sources{.project = TerminalProject{.id = projectID, .name = "site"},
                                 .runActions = {test, serve}};
  std::vector<CommandOption> options = Options::runActionOptions(sources, calls.actions());

  ASSERT_EQ(options.size(), 2U);
  EXPECT_EQ(options[0].commandID(), "run:" + projectID.string() + ":" + test.id.string());
  EXPECT_EQ(options[0].title(), "Run: Test");
  EXPECT_EQ(options[0].subtitle(), "make test");
  EXPECT_EQ(options[0].description(), "site (Generic)");
  // With no icon of its own and no detected kind, the action falls back to the generic kind's
  // "folder".
  EXPECT_EQ(options[0].leadingIcon(), "folder");
  // An empty icon name is still the action's own.
  EXPECT_EQ(options[1].leadingIcon(), "");
  options[0].action()();
  options[1].action()();
  // The return mark is present for the second command only, so the flag of each action is passed
  // through separately.
  EXPECT_THAT(calls.lines, ElementsAre("run make test", "run npm start ⏎"));

  // The kind is read anew on each build: the same sources now give another label.
  sources.project->detectedKind = ProjectKind::reactNative;
  EXPECT_EQ(Options::runActionOptions(sources, calls.actions())[0].description(), "site (React Native)");
  // The two run actions are still in the sources, so the empty result comes from the missing
  // project alone.
  sources.project.reset();
  EXPECT_THAT(Options::runActionOptions(sources, calls.actions()), IsEmpty());
}

TEST(TerminalPaletteOptions, ListsEachSettingOnlyWhileItIsAvailable) {
  Calls calls;
  TerminalPaletteSources sources;
  // Default sources have both gated settings unavailable, which leaves the title entry, the one
  // without a condition.
  EXPECT_THAT(ids(Options::settingOptions(sources, calls.actions())), ElementsAre("setting:title"));

  sources.defaultFontSize = {.available = true, .stored = 16.5};
  sources.theme = {.available = true, .stored = "Dracula"};
  sources.titleOverride = "build box";
  const std::vector<CommandOption> options = Options::settingOptions(sources, calls.actions());
  EXPECT_THAT(ids(options), ElementsAre("setting:font_size", "setting:title", "setting:theme"));
  for (const CommandOption& option : options) EXPECT_TRUE(option.asksForArgument()) << option.title();
  // The stored size is 16.5, yet the prompt is prefilled with "16": the default shown drops the
  // fraction, while typing 16.5 is still accepted below.
  EXPECT_EQ(options[0].argumentDefault(), "16");
  EXPECT_EQ(options[1].argumentDefault(), "build box");
  EXPECT_EQ(options[2].argumentDefault(), "Dracula");

  struct Typed {
    std::size_t option;
    std::string text;
  };
  // The number picks the option: 0 is the font size, 1 the title, 2 the theme. All calls go to the
  // same recorder, so the texts that are refused show up as gaps in its lines.
  for (const Typed& typed : {Typed{0, " 16.5 "}, Typed{0, "0"}, Typed{0, "-3"}, Typed{0, "abc"}, Typed{0, "16pt"},
                             Typed{0, "inf"}, Typed{0, ""}, Typed{1, "  build box \n"}, Typed{1, "   "},
                             Typed{2, ""}, Typed{2, " Nord "}}) {
    options[typed.option].argumentAction()(typed.text);
  }
  // Eleven texts give six lines. Of the seven sizes only " 16.5 " and the empty text get through;
  // "0", "-3", "abc", "16pt" and "inf" leave no trace. Titles and themes are trimmed, and a blank
  // one becomes none. `std::to_string` is used on both sides, so the six decimals it prints agree.
  EXPECT_THAT(calls.lines, ElementsAre("font " + std::to_string(16.5), "font (none)", "title build box",
                                       "title (none)", "theme (none)", "theme Nord"));
}

TEST(TerminalPaletteOptions, FixedToolsActOnThePaletteActions) {
  Calls calls;
  std::vector<CommandOption> options = Options::paneToolOptions(calls.actions());
  // Both families are fixed and need no sources, so they are joined into one list and checked
  // together.
  std::ranges::move(Options::attachOptions(calls.actions()), std::back_inserter(options));

  EXPECT_THAT(ids(options), ElementsAre("ai:rename_tab", "terminal:provenance_overlay", "terminal:attach_file",
                                        "github:auth_login_token"));
  EXPECT_EQ(options[3].subtitle(), "gh auth login --with-token");
  // Calling the options in list order gives one line for each, so two actions wired the wrong way
  // round would show.
  for (const CommandOption& option : options) option.action()();
  EXPECT_THAT(calls.lines, ElementsAre("rename", "provenance", "attach", "gh"));
}

TEST(TerminalPaletteOptions, SortsByTitleIgnoringCaseWithColonsReadAsTabs) {
  const auto option = [](std::string title) { return CommandOption({.title = std::move(title)}); };
  // Build order stands for equal titles without sort keys.
  const CommandOption first = option("same");
  // Differs from the first only in case, which the comparison ignores. Neither has a sort key, so
  // only the stable sort keeps "same" ahead of "Same".
  const CommandOption second = option("Same");
  std::vector<CommandOption> options{option("banana"), first, option("Tab a"), option("Apple"), second,
                                     option("Tab: z")};
  std::ranges::stable_sort(options, Options::optionPrecedes);
  // "Tab: z" comes before "Tab a" because its colon counts as a tab, which sorts before the space
  // in the other title. Compared as written, the two would stand the other way round.
  EXPECT_THAT(titles(options), ElementsAre("Apple", "banana", "same", "Same", "Tab: z", "Tab a"));
  EXPECT_EQ(options[2], first);
  EXPECT_EQ(options[3], second);
}

TEST(TerminalPaletteOptions, SnapshotHoldsEveryFamilyAndTheMenuOnlyWhenThereIsOne) {
  Calls calls;
  const Menu bar = menuBar();
  // `mainMenu` is a plain pointer to the local `bar`, which therefore has to live until the
  // snapshot has been built.
  TerminalPaletteSources sources{.windows = {{.title = "shell", .panes = {{.identity = 1}}}},
                                 .entries = {entry("reset")},
                                 .mainMenu = &bar};
  const std::vector<std::string> withMenu = ids(Options::buildSnapshot(sources, calls.actions()));
  // One id stands for each family that has something to list, except that the two fixed families
  // have both of their ids here. Run actions are missing because the sources name no project.
  for (const char* id : {"focus:1", "nimbrel:reset", "menu:File/New Window", "setting:title", "ai:rename_tab",
                         "terminal:provenance_overlay", "terminal:attach_file", "github:auth_login_token"}) {
    EXPECT_NE(std::ranges::find(withMenu, id), withMenu.end()) << id;
  }
  // A null menu must be skipped without being read, and nothing else in the sources changes, so
  // the missing "menu:" ids are due to this pointer alone.
  sources.mainMenu = nullptr;
  const std::vector<std::string> withoutMenu = ids(Options::buildSnapshot(sources, calls.actions()));
  EXPECT_TRUE(std::ranges::none_of(withoutMenu, [](const std::string& id) { return id.starts_with("menu:"); }));
}

}  // namespace
}  // namespace vorlix
