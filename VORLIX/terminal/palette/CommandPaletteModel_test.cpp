/*
 * Drives the model through its public calls and checks selection, running, argument entry, closing
 * and the looks handed to the views. The palettes opened within one test share the fixture's
 * presented flag and usage tracker, so a run in one is seen by the next. Plain options write to
 * ran when they act, while recorded reads the tracker, which lets a test tell a recorded use from
 * a performed action.
 */
#include "terminal/palette/CommandPaletteModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;

using Event = PaletteKeyboardEvent;

struct CommandPaletteModelTest : ::testing::Test {
  // Three plain commands whose order is their titles' order for the empty
  // query.
  CommandOption plain(std::string title) {
    // The action writes to the fixture through this, so these options must not outlive the test.
    return CommandOption(
        {.commandID = "cmd:" + title, .title = title, .action = [this, title] { ran.push_back(title + "/primary"); }});
  }
  std::unique_ptr<CommandPaletteModel> open(std::vector<CommandOption> options, Rgba background = Rgba{}) {
    // Set before the model exists, so its watcher sees only later changes. It also opens the
    // palette again for tests that make several in turn.
    presented.set(true);
    return std::make_unique<CommandPaletteModel>(CommandPaletteSetup{
        .isPresented = &presented, .backgroundColor = background, .options = std::move(options), .usage = &tracker});
  }
  // The ids come in the order of the stats container; the tests that use this expect one id at
  // most, so that order does not matter.
  std::vector<std::string> recorded() const {
    std::vector<std::string> ids;
    for (const auto &[id, stat] : tracker.stats.get()) ids.push_back(id);
    return ids;
  }

  // Members are built from top to bottom: defaults needs folder and queue, environment needs
  // folder, and tracker needs defaults and environment, so this order must be kept.
  testing::TemporaryFolder folder;
  testing::ManualMainQueue queue;
  Defaults defaults{folder.path() / "config", queue};
  Environment environment{.variables = {{"HOME", "/home/u"}, {"XDG_DATA_HOME", (folder.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = folder.path() / "tmp"};
  CommandUsageTracker tracker{defaults, environment};
  testing::LogCapture log;
  Published<bool> presented{false};
  std::vector<std::string> ran;
};

// Each case gives the row count, the starting index, the key and the index expected afterwards.
// With no rows the arrows return before touching the index, which is why 4 stays 4.
TEST_F(CommandPaletteModelTest, ArrowsWrapAndTheFirstPressPicksAnEnd) {
  const struct {
    std::size_t rows;
    std::optional<std::size_t> start;
    Event event;
    std::optional<std::size_t> expected;
  } cases[] = {
      {3, std::nullopt, Event::moveDown, 0},
      {3, std::nullopt, Event::moveUp, 2},
      {3, 0, Event::moveDown, 1},
      {3, 2, Event::moveDown, 0},
      {3, 0, Event::moveUp, 2},
      {3, 2, Event::moveUp, 1},
      {1, 0, Event::moveDown, 0},
      {1, 0, Event::moveUp, 0},
      {1, std::nullopt, Event::moveUp, 0},
      {0, std::nullopt, Event::moveDown, std::nullopt},
      {0, std::nullopt, Event::moveUp, std::nullopt},
      {0, 4, Event::moveDown, 4},
      {3, 1, Event::moveLeft, 1},
      {3, 1, Event::moveRight, 1},
      {3, std::nullopt, Event::moveLeft, std::nullopt},
      // An index left past the end: down wraps to the start, up steps back
      // once.
      {3, 7, Event::moveDown, 0},
      {3, 7, Event::moveUp, 6},
  };
  for (const auto &each : cases) {
    std::vector<CommandOption> options;
    // Titles run a, b, c, so the ids differ as well.
    for (std::size_t i = 0; i < each.rows; ++i) options.push_back(plain(std::string(1, static_cast<char>('a' + i))));
    auto palette = open(options);
    // Set directly, because the setter does not clamp: this is how 7 can be the start among three
    // rows.
    palette->setSelectedIndex(each.start);
    palette->handleKeyboardEvent(each.event);
    EXPECT_EQ(palette->selectedIndex(), each.expected) << each.rows << " rows, event " << static_cast<int>(each.event);
  }
}

// A new palette has no selection, so both kinds of Return find no option and never reach run.
TEST_F(CommandPaletteModelTest, EmptyQuerySelectsNothingAndReturnDoesNothing) {
  auto palette = open({plain("alpha"), plain("beta")});
  EXPECT_EQ(palette->selectedIndex(), std::nullopt);
  EXPECT_TRUE(palette->footer().showsRecent);
  palette->handleKeyboardEvent(Event::submit);
  palette->handleKeyboardEvent(Event::submitAlternate);
  EXPECT_THAT(ran, IsEmpty());
  EXPECT_TRUE(presented.get());
}

TEST_F(CommandPaletteModelTest, SelectionFollowsTheTrimmedQuery) {
  auto palette = open({plain("alpha"), plain("alps"), plain("beta")});
  // All three titles contain an a, so the list keeps several rows and the later press of down has
  // a row 1 to go to.
  palette->setRawQuery("a");
  EXPECT_EQ(palette->selectedIndex(), 0u);
  palette->setRawQuery("");
  EXPECT_EQ(palette->selectedIndex(), std::nullopt);

  palette->setRawQuery("a");
  palette->handleKeyboardEvent(Event::moveDown);
  // Emptying the query drops only a selection on row 0, and down has just moved it to 1.
  palette->setRawQuery("");
  EXPECT_EQ(palette->selectedIndex(), 1u) << "a selection on another row survives an emptied query";

  palette->setSelectedIndex(std::nullopt);
  // Blanks trim to "", the same as before, so the selection logic is not entered at all.
  palette->setRawQuery("   ");
  EXPECT_EQ(palette->selectedIndex(), std::nullopt) << "blanks are an empty query";
  EXPECT_TRUE(palette->footer().showsRecent);
  // Trims to "al", which is a change from "", so the first row is picked.
  palette->setRawQuery(" al ");
  EXPECT_EQ(palette->selectedIndex(), 0u);
  EXPECT_FALSE(palette->footer().showsRecent);
}

TEST_F(CommandPaletteModelTest, RunRecordsClosesThenActsInThatOrder) {
  std::vector<std::string> order;
  const Connection watch =
      presented.changed.connect([&](const bool &shown) { order.push_back(shown ? "open" : "close"); });
  auto palette = open({CommandOption({.commandID = "cmd:go", .title = "Go", .action = [&] {
                                        // Reads the tracker at the moment the action runs, which
                                        // shows whether the record came before it.
                                        order.push_back(recorded().empty() ? "act unrecorded" : "act recorded");
                                      }})});
  // Opening the palette has already logged "open", since the watch was connected first.
  order.clear();
  palette->setRawQuery("go");
  // Works without an arrow key, as typing "go" selected row 0.
  palette->handleKeyboardEvent(Event::submit);
  EXPECT_THAT(order, ElementsAre("close", "act recorded"));
  // The watcher on presented cleared it; run itself never touches the query.
  EXPECT_EQ(palette->rawQuery(), "");
}

TEST_F(CommandPaletteModelTest, RunKeepsItsOptionWhileTheRunReordersTheList) {
  // A view holds the rows it shows and redraws them on every change; the
  // run it asks for records the command, which puts it first.
  auto palette = open({plain("alpha"), plain("beta"), plain("gamma")});
  std::vector<PaletteRowLook> shown = palette->rows();
  const Connection redraw = palette->changed.connect([&] { shown = palette->rows(); });
  // The option passed lies inside shown, which the redraw replaces during the call. With a
  // reference parameter it would be gone by the time its action is read.
  palette->run(shown[1].option, CommandModifier::primary);
  EXPECT_THAT(ran, ElementsAre("beta/primary"));
  // The query is empty, so the recorded use is what lifts beta above alpha.
  EXPECT_EQ(shown.front().option.title(), "beta");
}

TEST_F(CommandPaletteModelTest, AlternateRunsItsOwnActionOrFallsBackToPrimary) {
  bool alternate = false;
  std::string argument = "unset";
  const CommandOption withAlternate({.commandID = "cmd:split",
                                     .title = "Split",
                                     .alternateHint = "in new tab",
                                     .alternateAction = [&] { alternate = true; },
                                     .action = [&] { ran.push_back("split"); }});
  const CommandOption askingWithoutAlternate({.commandID = "cmd:rename",
                                              .title = "Rename",
                                              .argumentPrompt = "Name",
                                              .argumentAction = [&](const std::string &text) { argument = text; }});
  auto palette = open({withAlternate, askingWithoutAlternate});
  // Options are handed to run directly here, so no row needs to be selected.
  palette->run(withAlternate, CommandModifier::alternate);
  EXPECT_TRUE(alternate);
  EXPECT_THAT(ran, IsEmpty());
  EXPECT_FALSE(presented.get());

  // The first run closed the palette, so it is opened again for the second.
  presented.set(true);
  // With no alternate action it takes the primary path, which opens the argument field instead of
  // closing. Nothing is recorded for it, so cmd:split remains the only id.
  palette->run(askingWithoutAlternate, CommandModifier::alternate);
  ASSERT_TRUE(palette->argumentMode());
  // Equal because the mode holds a copy, which keeps the id.
  EXPECT_EQ(palette->argumentMode()->option, askingWithoutAlternate);
  EXPECT_TRUE(presented.get());
  EXPECT_THAT(recorded(), ElementsAre("cmd:split"));
}

// A prompt alone does not make an option ask, so run goes straight to the plain action and the
// prompt is never shown.
TEST_F(CommandPaletteModelTest, PromptWithoutArgumentActionRunsAtOnce) {
  const CommandOption option({.commandID = "cmd:half", .title = "Half", .argumentPrompt = "Ignored", .action = [&] {
                                ran.push_back("half");
                              }});
  auto palette = open({option});
  palette->run(option, CommandModifier::primary);
  EXPECT_THAT(ran, ElementsAre("half"));
  EXPECT_FALSE(palette->argumentMode());
  EXPECT_FALSE(presented.get());
}

TEST_F(CommandPaletteModelTest, ArgumentEntryOpensRecordsAndHandsTheTextUnchanged) {
  std::vector<std::string> sent;
  const CommandOption send({.commandID = "agent:send_message",
                            .title = "Send Message",
                            .argumentPrompt = "Message",
                            .argumentAction = [&](const std::string &text) {
                              // The suffix tells whether the use was already recorded when the
                              // text arrived.
                              sent.push_back(text + (recorded().empty() ? " unrecorded" : " recorded"));
                            }});
  auto palette = open({send, plain("other")});
  palette->setRawQuery("send");
  EXPECT_EQ(palette->footer().primaryLabel, "enter argument");
  palette->handleKeyboardEvent(Event::submit);
  ASSERT_TRUE(palette->argumentMode());
  EXPECT_EQ(palette->argumentValue(), "");
  // Opening the field does not count as a use, so cancelling leaves no trace in the tracker.
  EXPECT_THAT(recorded(), IsEmpty());

  palette->setArgumentValue("  hi ");
  // Cancelling throws away the typed text but keeps the palette open with its query and selection,
  // so the next Return starts from the same row.
  palette->cancelArgument();
  EXPECT_FALSE(palette->argumentMode());
  EXPECT_EQ(palette->rawQuery(), "send");
  EXPECT_EQ(palette->selectedIndex(), 0u);
  // There is no field open now, so the text is ignored.
  palette->setArgumentValue("dropped");
  EXPECT_EQ(palette->argumentValue(), "");

  // The option has no alternate action, so the alternate Return opens the same field, empty again.
  palette->handleKeyboardEvent(Event::submitAlternate);
  palette->setArgumentValue("  hi ");
  palette->submitArgument();
  // The blanks around hi are kept: two before it, then its own trailing one followed by the one
  // from the suffix.
  EXPECT_THAT(sent, ElementsAre("  hi  recorded"));
  EXPECT_THAT(recorded(), ElementsAre("agent:send_message"));
  EXPECT_FALSE(presented.get());
  EXPECT_FALSE(palette->argumentMode());
  EXPECT_EQ(palette->rawQuery(), "");
}

TEST_F(CommandPaletteModelTest, DefaultArgumentFillsTheField) {
  const CommandOption option({.title = "Font Size",
                              .argumentPrompt = "Points",
                              .argumentDefault = "13",
                              .argumentAction = [](const std::string &) {}});
  auto palette = open({option});
  // No argument is being asked for yet, so this is the fallback icon.
  EXPECT_EQ(palette->argumentIcon(), "chevron.right.circle.fill");
  palette->run(option, CommandModifier::primary);
  EXPECT_EQ(palette->argumentValue(), "13");
  EXPECT_EQ(palette->argumentPlaceholder(), "Points");
  // Now in argument mode, but the option has no leading icon, so the same fallback applies.
  EXPECT_EQ(palette->argumentIcon(), "chevron.right.circle.fill");
  palette->submitArgument();
  EXPECT_THAT(recorded(), IsEmpty()) << "an option without a command ID records nothing";
}

TEST_F(CommandPaletteModelTest, EveryWayOfClosingClearsQueryAndArgument) {
  // It has no prompt and so would not ask; it serves only as another option beside the prompted
  // one.
  const CommandOption asks({.title = "Ask", .argumentAction = [](const std::string &) {}});
  const CommandOption prompted(
      {.title = "Prompted", .argumentPrompt = "P", .argumentAction = [](const std::string &) {}});
  // The exit key, the flag set from outside and a submitted argument, each of which ends in
  // presented becoming false.
  const std::vector<std::function<void(CommandPaletteModel &)>> closers = {
      [](CommandPaletteModel &p) { p.handleKeyboardEvent(Event::exit); },
      [&](CommandPaletteModel &) { presented.set(false); },
      [](CommandPaletteModel &p) { p.submitArgument(); },
  };
  for (std::size_t i = 0; i < closers.size(); ++i) {
    auto palette = open({asks, prompted});
    palette->setRawQuery("pro");
    // Opens the argument field, so there is both a query and an argument to clear.
    palette->run(prompted, CommandModifier::primary);
    closers[i](*palette);
    EXPECT_FALSE(presented.get()) << i;
    EXPECT_EQ(palette->rawQuery(), "") << i;
    EXPECT_FALSE(palette->argumentMode()) << i;
  }
}

// Grey at exactly 0.5 stays dark and 0.51 turns light. Pure green is light and pure red dark, so
// the channels do not weigh the same.
TEST_F(CommandPaletteModelTest, SchemeIsLightOnlyAboveHalfLuminance) {
  const struct {
    Rgba background;
    bool light;
  } cases[] = {
      {Rgba{.red = 0.5, .green = 0.5, .blue = 0.5, .alpha = 1}, false},
      {Rgba{.red = 0.51, .green = 0.51, .blue = 0.51, .alpha = 1}, true},
      {Rgba{.red = 1, .green = 1, .blue = 1, .alpha = 1}, true},
      {Rgba{.red = 0, .green = 1, .blue = 0, .alpha = 1}, true},
      {Rgba{.red = 1, .green = 0, .blue = 0, .alpha = 1}, false},
  };
  for (const auto &each : cases)
    EXPECT_EQ(open({}, each.background)->usesLightScheme(), each.light) << each.background.red;
}

TEST_F(CommandPaletteModelTest, FooterShowsTheAlternateOnlyWithAHint) {
  const CommandOption hinted({.title = "Hinted", .alternateHint = "elsewhere", .alternateAction = [] {}});
  auto palette = open({hinted, plain("plain")});
  EXPECT_EQ(palette->footer().primaryLabel, "run");
  // Nothing is selected while the query is empty, so there is no option to take a hint from.
  EXPECT_EQ(palette->footer().alternateHint, std::nullopt);
  palette->setRawQuery("hinted");
  EXPECT_THAT(palette->footer().alternateHint, Optional(std::string("elsewhere")));
  // The selection stays at index 0 when one query replaces another, but that row is now the plain
  // option, which has no hint.
  palette->setRawQuery("plain");
  EXPECT_EQ(palette->footer().alternateHint, std::nullopt);
}

TEST_F(CommandPaletteModelTest, RowLooks) {
  // One option covers several rules at once: an empty badge, a border that yields to selection,
  // and a hint without an action behind it.
  const CommandOption emphasised({.title = "Open Remote",
                                  .subtitle = "ssh host",
                                  .description = "Connect",
                                  .badge = "",
                                  .emphasis = true,
                                  .argumentPrompt = "Host",
                                  .argumentAction = [](const std::string &) {},
                                  .alternateHint = "hint"});
  const CommandOption other({.title = "Other", .badge = "new", .alternateHint = "no action"});
  auto palette = open({emphasised, other});
  // Past the end on purpose: with two rows, 9 has to mark row 1.
  palette->setSelectedIndex(9);
  // The hover follows an id rather than an index, so it is taken from the last option listed.
  palette->setHoveredOptionID(palette->list().back().id());
  const auto rows = palette->rows();
  ASSERT_EQ(rows.size(), 2u);
  // The test does not rely on which option ranks first, so it finds the row by the option's id.
  const PaletteRowLook &first = rows[0].option == emphasised ? rows[0] : rows[1];
  const PaletteRowLook &last = rows.back();
  EXPECT_TRUE(last.selected) << "an index past the end marks the last row";
  EXPECT_TRUE(last.hovered);
  EXPECT_FALSE(rows.front().selected);
  // Holds wherever the row lands: the border shows exactly when the row is not the selected one.
  EXPECT_EQ(first.emphasisedBorder, !first.selected);
  EXPECT_TRUE(first.argumentMarker);
  EXPECT_FALSE(first.badgeShown) << "an empty badge shows no capsule";
  EXPECT_EQ(first.toolTip, "Connect");
  EXPECT_EQ(first.contextMenuItem, std::nullopt) << "a hint without an alternate action has no menu";
  const PaletteRowLook &second = rows[0].option == other ? rows[0] : rows[1];
  EXPECT_TRUE(second.badgeShown);
  EXPECT_EQ(second.toolTip, "");
  EXPECT_EQ(second.contextMenuItem, std::nullopt);
}

// The marker follows asksForArgument, so either half alone leaves it off.
TEST_F(CommandPaletteModelTest, OnlyAnOptionThatAsksForAnArgumentHasTheMarker) {
  const struct {
    std::optional<std::string> prompt;
    bool withAction;
    bool marker;
  } cases[] = {{"Name", true, true}, {"Name", false, false}, {std::nullopt, true, false}};
  for (const auto &each : cases) {
    CommandOptionFields fields{.title = "Rename", .argumentPrompt = each.prompt};
    // Otherwise argumentAction stays an empty function, which counts as absent.
    if (each.withAction) fields.argumentAction = [](const std::string &) {};
    auto palette = open({CommandOption(std::move(fields))});
    EXPECT_EQ(palette->rows().at(0).argumentMarker, each.marker) << each.prompt.value_or("none") << each.withAction;
  }
}

// "tab" is found in both texts of the first case, yet only 4, 5 and 6 of the title light up. "nt"
// takes the N at 0 and the T at 4. "or" finds nothing in "Open-Recent" and so falls to the
// subtitle "only recent", at 0 and 5.
TEST_F(CommandPaletteModelTest, HighlightsTitleFirstThenSubtitle) {
  const struct {
    std::string title;
    std::string subtitle;
    std::string query;
    std::vector<std::size_t> inTitle;
    std::vector<std::size_t> inSubtitle;
  } cases[] = {
      {"New Tab", "opens a tab", "tab", {4, 5, 6}, {}}, {"New Tab", "opens a tab", "nt", {0, 4}, {}},
      {"Open-Recent", "list files", "or", {}, {}},      {"Open-Recent", "only recent", "or", {}, {0, 5}},
      {"Rename", "give a name", "rnm", {}, {}},         {"Rename", "give a name", "give", {}, {0, 1, 2, 3}},
  };
  for (const auto &each : cases) {
    auto palette = open({CommandOption({.title = each.title, .subtitle = each.subtitle})});
    palette->setRawQuery(each.query);
    const auto rows = palette->rows();
    // When no highlight is expected, the option may be missing from the list altogether, which is
    // fine; if it is listed, both of its highlight lists must be empty.
    if (each.inTitle.empty() && each.inSubtitle.empty() && rows.empty()) continue;
    ASSERT_EQ(rows.size(), 1u) << each.query;
    EXPECT_EQ(rows[0].titleHighlights, each.inTitle) << each.title << " / " << each.query;
    EXPECT_EQ(rows[0].subtitleHighlights, each.inSubtitle) << each.subtitle << " / " << each.query;
  }
}

}  // namespace
}  // namespace vorlix
