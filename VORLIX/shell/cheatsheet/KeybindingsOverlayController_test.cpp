/*
 * Plays modifier changes against a queue whose clock the tests move by hand, so the 600 ms hold is
 * checked to the millisecond without real waiting. A recording presenter notes each show and hide
 * in order, and the controller's own flags are read beside it. The last test checks the finished
 * cheatsheet table: its order, its ids and the Linux key texts.
 */
#include "shell/cheatsheet/KeybindingsOverlayController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "shell/cheatsheet/KeybindingsCheatsheet.h"

namespace vorlix {
namespace {

using std::chrono::milliseconds;

// A presenter with or without a window to cover.
struct RecordedPresenter final : CheatsheetPresenter {
  // Records the call even without a window, as the controller makes it in both cases.
  void show() override { calls.push_back(hasWindow ? "show" : "show (no window)"); }
  void hide() override { calls.push_back("hide"); }
  bool hasWindow = true;
  std::vector<std::string> calls;
};

constexpr ModifierState none{};
constexpr ModifierState alt{.alt = true};
constexpr ModifierState altControl{.alt = true, .control = true};

struct Overlay : ::testing::Test {
  Overlay() { controller.setPresenter(&presenter); }
  testing::ManualMainQueue queue;
  RecordedPresenter presenter;
  // Declared last and so destroyed first: its destructor may cancel a timer on the queue, which
  // must still exist.
  KeybindingsOverlayController controller{queue};
};

TEST_F(Overlay, AltHeldShorterThanTheThresholdShowsNothing) {
  controller.handleModifiersChanged(alt);
  queue.advance(milliseconds(500));
  controller.handleModifiersChanged(none);
  // Brings the clock to 1000 ms, past the 600 ms deadline, so a timer that was not cancelled at
  // 500 would show the card here.
  queue.advance(milliseconds(500));
  EXPECT_FALSE(controller.isVisible().get());
  EXPECT_TRUE(presenter.calls.empty());
}

TEST_F(Overlay, AltHeldForTheThresholdShowsUntilReleased) {
  controller.handleModifiersChanged(alt);
  // One millisecond short of the threshold; the single millisecond after it reaches the deadline
  // exactly.
  queue.advance(milliseconds(599));
  EXPECT_TRUE(controller.isWaiting());
  queue.advance(milliseconds(1));
  EXPECT_TRUE(controller.isVisible().get());
  EXPECT_FALSE(controller.isWaiting());
  controller.handleModifiersChanged(alt);  // the other Alt key: stays shown
  queue.advance(milliseconds(1000));
  controller.handleModifiersChanged(none);
  EXPECT_FALSE(controller.isVisible().get());
  // One show and one hide: the repeated Alt and the further 1000 ms added no call.
  EXPECT_EQ(presenter.calls, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(Overlay, AnotherModifierCancelsAndReleasingItStartsANewWait) {
  controller.handleModifiersChanged(alt);
  queue.advance(milliseconds(300));
  controller.handleModifiersChanged(altControl);
  // The first deadline lay 300 ms ahead; 800 ms passes it, so a surviving timer would be seen.
  queue.advance(milliseconds(800));
  EXPECT_TRUE(presenter.calls.empty());
  controller.handleModifiersChanged(alt);
  // The new wait takes the full 600 ms: carrying on with the 300 ms left over would already have
  // shown the card.
  queue.advance(milliseconds(599));
  EXPECT_TRUE(presenter.calls.empty());
  queue.advance(milliseconds(1));
  EXPECT_EQ(presenter.calls, (std::vector<std::string>{"show"}));
}

TEST_F(Overlay, RepeatedAltAloneKeepsTheFirstDeadline) {
  controller.handleModifiersChanged(alt);
  queue.advance(milliseconds(400));
  controller.handleModifiersChanged(alt);
  // Reaches 600 ms from the first press. Had the second change restarted the wait, the deadline
  // would lie at 1000 ms and nothing would be visible yet.
  queue.advance(milliseconds(200));
  EXPECT_TRUE(controller.isVisible().get());
}

TEST_F(Overlay, EachOtherModifierStopsTheWait) {
  // Three add a modifier to Alt; the last has Shift without Alt, as when Alt is released while
  // Shift goes down.
  const ModifierState others[] = {{.alt = true, .shift = true}, altControl, {.alt = true, .super = true}, {.shift = true}};
  for (const ModifierState& other : others) {
    controller.handleModifiersChanged(alt);
    controller.handleModifiersChanged(other);
    // Longer than the threshold, and each pass ends idle, so the next one starts a wait of its
    // own.
    queue.advance(milliseconds(700));
    EXPECT_FALSE(controller.isVisible().get());
  }
  EXPECT_TRUE(presenter.calls.empty());
}

// The controller is not told whether the presenter had a window to cover, so its flag means that
// the hold was completed, not that a card is on screen.
TEST_F(Overlay, NoWindowAtTheDeadlineStillCountsAsVisibleUntilTheNextChange) {
  presenter.hasWindow = false;
  controller.handleModifiersChanged(alt);
  queue.advance(milliseconds(600));
  EXPECT_TRUE(controller.isVisible().get());
  controller.handleModifiersChanged(none);
  EXPECT_FALSE(controller.isVisible().get());
}

// Uses its own queue in place of the fixture's, so that the controller can be destroyed first.
// There is no expectation: a task left behind would run on a destroyed controller when the clock
// moves.
TEST(OverlayController, AControllerGoneBeforeItsDeadlineLeavesNothingToRun) {
  testing::ManualMainQueue queue;
  {
    KeybindingsOverlayController controller{queue};
    controller.handleModifiersChanged(alt);
  }
  queue.advance(milliseconds(1000));
}

TEST(KeybindingsCheatsheet, FourSectionsInDisplayOrderWithDistinctIds) {
  const auto& sections = KeybindingsCheatsheet::sections();
  std::vector<std::string> titles;
  std::set<UUID> ids;
  std::size_t entries = 0;
  for (const auto& section : sections) {
    titles.push_back(section.title);
    ids.insert(section.id);
    for (const auto& entry : section.entries) ids.insert(entry.id);
    entries += section.entries.size();
  }
  // The table has 19 rows, 8, 5, 4 and 2 by section; one has no Linux shortcut and is left out,
  // which gives the 18 below.
  EXPECT_EQ(titles, (std::vector<std::string>{"Agent", "Terminal", "Windows & panels", "Accessibility"}));
  // What the model sees would share the terminal inspector's Ctrl+Alt+Shift+I.
  EXPECT_EQ(entries, 18U);
  // The set drops duplicates, so 4 sections and 18 entries must give 22 different ids.
  EXPECT_EQ(ids.size(), sections.size() + entries);
  EXPECT_EQ(sections[3].entries[0].keys, "Hold Alt (long-press)");
  const auto keys = [](const KeybindingsCheatsheet::Section& section) {
    std::vector<std::string> texts;
    for (const auto& entry : section.entries) texts.push_back(entry.keys);
    return texts;
  };
  EXPECT_EQ(keys(sections[1]), (std::vector<std::string>{"Ctrl+Shift+T", "Ctrl+Shift+W", "Ctrl+Shift+O",
                                                          "Ctrl+Shift+E", "Ctrl+Shift+K"}));
  EXPECT_EQ(keys(sections[2]),
            (std::vector<std::string>{"Ctrl+Shift+\\", "Ctrl+Alt+Shift+\\", "Alt+1\u20269", "Ctrl+Shift+`"}));
  // Index 2 is the hands-free row: it moved up into the place of the row left out, and the next
  // and previous pair stands at 4 for the same reason.
  EXPECT_EQ(sections[0].entries[2].keys, "Ctrl+Alt+I");
  EXPECT_EQ(sections[0].entries[4].keys, "Ctrl+J / Ctrl+K");
  EXPECT_EQ(sections[3].entries[1].keys, "Ctrl++ / Ctrl+-");
  // The same address both times: the table is not built again on a later call.
  EXPECT_EQ(&sections, &KeybindingsCheatsheet::sections());
}

}  // namespace
}  // namespace vorlix
