/*
 * Drives the broadcast controller with presses aimed at fake terminal windows and checks what each
 * pane would have been typed. The fixture installs its controller as the broadcast membership, so
 * actions and closing panes in those windows reach it. Presses go through handleKeyDown, and
 * RecordedTyping keeps the result by core surface instead of sending it. KeyFocusPort stands in
 * for a pane's widget, letting a test say whether it holds the keyboard focus.
 */
#include "terminal/BroadcastInputController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::TerminalWindows;

// XKB keycodes of a US keyboard.
constexpr std::uint32_t key_3 = 12, key_backspace = 22, key_return = 36, key_s = 39, key_l = 46, key_x = 53,
                        key_y = 29;

// Typing that reaches no core: a line per text or key, by surface. Whether
// a key is a binding is still the surface's own answer.
class RecordedTyping final : public BroadcastInputController::Typing {
 public:
  // Text and keys share one list per surface, so a test also sees the order in which they were
  // typed.
  void text(nimbrel_surface_t surface, std::string_view utf8) override {
    typed_[surface].push_back("text " + std::string(utf8));
  }
  void key(nimbrel_surface_t surface, const Input::KeyEvent& event) override {
    typed_[surface].push_back(std::string(Input::rawName(event.action)) + " " + std::to_string(event.keycode) +
                              " mods " + std::to_string(event.mods.rawValue) + " text " +
                              event.text.value_or("none") + " unshifted " + std::to_string(event.unshiftedCodepoint));
  }

  // Looks the pane up by its current surface, so the surface must be in place when this is asked.
  // A pane never typed into gives an empty list.
  std::vector<std::string> of(const SurfaceViewModel& pane) const {
    const auto found = typed_.find(pane.surface());
    return found != typed_.end() ? found->second : std::vector<std::string>{};
  }
  bool empty() const { return typed_.empty(); }

 private:
  std::map<nimbrel_surface_t, std::vector<std::string>> typed_;
};

// A pane's widget that holds the keyboard focus or not, as a text field of
// the window may take it.
class KeyFocusPort final : public FocusPort {
 public:
  explicit KeyFocusPort(bool holdsFocus) : holdsFocus(holdsFocus) {}
  bool hasWindow() const override { return true; }
  void makeFirstResponder() override {}
  void resignFirstResponder() override {}
  bool isFirstResponder() const override { return holdsFocus; }

  bool holdsFocus;
};

// Uninstalls the membership in the destructor body, before the members go, so the windows closing
// afterwards do not reach a controller that no longer exists.
struct BroadcastInput : ::testing::Test {
  BroadcastInput() { BroadcastMembership::install(broadcast.get()); }
  ~BroadcastInput() override { BroadcastMembership::install(nullptr); }

  // A window of `count` panes side by side, the first focused and its
  // widget holding the keyboard focus.
  std::shared_ptr<TerminalController> windowOf(std::size_t count) {
    const auto controller = windows.open();
    for (std::size_t made = 1; made < count; ++made) {
      // The window opens with one pane, so the loop starts at 1 and a count of 3 makes two splits.
      controller->newSplit(*controller->surfaceTree.get().surfaceAt(0), SplitInsertDirection::right);
    }
    windows.queue.runUntilIdle();
    for (std::size_t at = 0; at < count; ++at) {
      // Replaces each pane's port, so that only the first reports the keyboard focus wherever
      // splitting left it.
      pane(*controller, at)->focusPort = std::make_shared<KeyFocusPort>(at == 0);
    }
    // The controller's focused pane is separate from the port's answer, and mirror needs both.
    controller->focusedSurfaceDidChange(pane(*controller, 0));
    return controller;
  }

  static KeyFocusPort& portOf(const SurfaceViewModel& pane) { return static_cast<KeyFocusPort&>(*pane.focusPort); }

  static std::shared_ptr<SurfaceViewModel> pane(const BaseTerminalController& controller, std::size_t at) {
    return controller.surfaceTree.get().surfaceAt(at);
  }

  KeyDownEvent typedInto(const BaseTerminalController& controller, KeyDownEvent event) const {
    // mirror finds the controller through this window id; a press without one is mirrored nowhere.
    event.window = windows.viewOf(controller)->id();
    return event;
  }

  // Each press goes on to the focused pane.
  void type(const BaseTerminalController& controller, std::initializer_list<KeyDownEvent> events) {
    for (const KeyDownEvent& event : events) {
      const KeyDownEvent sent = typedInto(controller, event);
      // Getting the same press back shows that it was not swallowed.
      EXPECT_EQ(broadcast->handleKeyDown(sent), sent);
    }
  }

  // The one configured binding, Alt+X, is what the binding test relies on.
  TerminalWindows windows{"keybind = alt+x=clear_screen\n"};
  // Declared before `broadcast`, which refers to both this and the pin list, so they outlive it.
  RecordedTyping typing;
  std::vector<std::size_t> focusedPins;
  std::shared_ptr<BroadcastInputController> broadcast = std::make_shared<BroadcastInputController>(
      &typing, [this](std::size_t position) { focusedPins.push_back(position); });
};

const KeyDownEvent l{.keycode = key_l, .text = "l", .unshiftedCodepoint = U'l'};
const KeyDownEvent s{.keycode = key_s, .text = "s", .unshiftedCodepoint = U's'};
const KeyDownEvent enter{.keycode = key_return, .text = "\r", .unshiftedCodepoint = U'\r'};
// Printable characters go as text, while Return goes as a press and a release with its "\r" left
// out.
const std::vector<std::string> lsReturn = {"text l", "text s", "press 36 mods 0 text none unshifted 0",
                                           "release 36 mods 0 text none unshifted 0"};

TEST_F(BroadcastInput, WhatIsTypedInTheFocusedPaneIsTypedInTheOthers) {
  const auto controller = windowOf(3);
  // Switched on through the window's action rather than setBroadcasting, so the path by way of the
  // installed membership is covered too.
  ControllerActions::perform(*controller, "toggleBroadcastInput:");
  ASSERT_TRUE(broadcast->isBroadcasting(*controller));
  type(*controller, {l, s, enter});
  // The source pane gets nothing recorded, since the press itself goes on to it.
  EXPECT_TRUE(typing.of(*pane(*controller, 0)).empty());
  EXPECT_EQ(typing.of(*pane(*controller, 1)), lsReturn);
  EXPECT_EQ(typing.of(*pane(*controller, 2)), lsReturn);
}

TEST_F(BroadcastInput, EditingAndControlKeysGoAsKeysAndTheTargetsBindingsStayOut) {
  const auto controller = windowOf(2);
  broadcast->setBroadcasting(*controller, true);
  type(*controller, {{.keycode = key_backspace, .text = "\b"},
                     {.keycode = key_x, .modifiers = {.option = true}, .text = "x", .unshiftedCodepoint = U'x'},
                     {.keycode = key_y, .modifiers = {.option = true}, .text = "y", .unshiftedCodepoint = U'y'}});
  // Backspace loses its "\b" and goes as a bare key. Alt+X is missing because the target pane has
  // it bound. Alt+Y keeps its modifier, 4, and its unshifted code point, 121 for "y".
  EXPECT_EQ(typing.of(*pane(*controller, 1)),
            (std::vector<std::string>{"press 22 mods 0 text none unshifted 0", "press 29 mods 4 text y unshifted 121"}));
}

// Each case fails a different condition in mirror, and all share one recording that must stay
// empty to the end.
TEST_F(BroadcastInput, NothingIsMirroredOutOfABroadcastingWindowsReach) {
  const auto quiet = windowOf(2);
  type(*quiet, {l});
  EXPECT_TRUE(typing.empty()) << "a window not broadcasting";

  const auto alone = windowOf(1);
  broadcast->setBroadcasting(*alone, true);
  type(*alone, {l});
  EXPECT_TRUE(typing.empty()) << "a window of one pane";

  const auto other = windowOf(2);
  broadcast->setBroadcasting(*other, true);
  // Sent without typedInto, so it carries no window id.
  EXPECT_EQ(broadcast->handleKeyDown(l), l);
  EXPECT_TRUE(typing.empty()) << "a press of no window";

  other->focusedSurfaceDidChange(nullptr);
  type(*other, {l});
  EXPECT_TRUE(typing.empty()) << "a window without a focused pane";
}

TEST_F(BroadcastInput, OnlyKeysTheFocusedPaneTakesAreMirrored) {
  const auto controller = windowOf(3);
  broadcast->setBroadcasting(*controller, true);
  // A search or rename field of the window, or a dialog over it, has the
  // keyboard focus; the pane stays the window's focused one.
  portOf(*pane(*controller, 0)).holdsFocus = false;
  type(*controller, {l, s, enter});
  EXPECT_TRUE(typing.empty());

  // Nor does another pane's widget holding the focus make it the source.
  portOf(*pane(*controller, 1)).holdsFocus = true;
  // mirror asks only the port of the controller's focused pane, which is still the first.
  type(*controller, {l});
  EXPECT_TRUE(typing.empty());

  pane(*controller, 0)->focusPort.reset();
  type(*controller, {l});
  EXPECT_TRUE(typing.empty()) << "a pane without a widget";

  portOf(*pane(*controller, 1)).holdsFocus = false;
  // With the first pane holding the focus again, the same three presses are mirrored, which shows
  // that the earlier silence came from the focus alone.
  pane(*controller, 0)->focusPort = std::make_shared<KeyFocusPort>(true);
  type(*controller, {l, s, enter});
  EXPECT_EQ(typing.of(*pane(*controller, 1)), lsReturn);
  EXPECT_EQ(typing.of(*pane(*controller, 2)), lsReturn);
}

TEST_F(BroadcastInput, APasswordReadInTheFocusedPaneStaysInIt) {
  const auto controller = windowOf(2);
  broadcast->setBroadcasting(*controller, true);
  pane(*controller, 0)->setPasswordInput(true);
  // Return is held back along with the text, so the other panes do not get a stray line end
  // either.
  type(*controller, {s, enter});
  EXPECT_TRUE(typing.empty());
  pane(*controller, 0)->setPasswordInput(false);
  // The flag is read at each press, so mirroring resumes as soon as it clears, without
  // broadcasting being set again.
  type(*controller, {s});
  EXPECT_EQ(typing.of(*pane(*controller, 1)), std::vector<std::string>{"text s"});
}

TEST_F(BroadcastInput, APaneWithoutACoreSurfaceIsSkipped) {
  const auto controller = windowOf(3);
  broadcast->setBroadcasting(*controller, true);
  const std::shared_ptr<SurfaceViewModel> unmade = pane(*controller, 1);
  // Released with the pane, on the main queue.
  const std::shared_ptr<Surface> surface = std::exchange(unmade->surfaceModel, nullptr);
  // The pane is still in the window's tree but has no surface; the loop must pass over it and
  // still reach the third.
  type(*controller, {l});
  EXPECT_EQ(typing.of(*pane(*controller, 2)), std::vector<std::string>{"text l"});
  // Put back before the check because the recording is looked up by the pane's surface.
  unmade->surfaceModel = surface;
  EXPECT_TRUE(typing.of(*unmade).empty());
}

TEST_F(BroadcastInput, AltShiftDigitFocusesThatPinnedTabAndTypesNothing) {
  const auto controller = windowOf(2);
  const KeyDownEvent third{
      .keycode = key_3, .modifiers = {.option = true, .shift = true}, .text = "#", .unshiftedCodepoint = U'3'};
  // The shortcut works before the window broadcasts as well as after.
  EXPECT_EQ(broadcast->handleKeyDown(typedInto(*controller, third)), std::nullopt);
  broadcast->setBroadcasting(*controller, true);
  EXPECT_EQ(broadcast->handleKeyDown(typedInto(*controller, third)), std::nullopt);
  // Digit 3 is position 2, counted from 0, once for each of the two presses.
  EXPECT_EQ(focusedPins, (std::vector<std::size_t>{2, 2}));
  EXPECT_TRUE(typing.empty());

  KeyDownEvent withControl = typedInto(*controller, third);
  // One more modifier and it is no longer the shortcut: the press comes back and the pin count
  // stays at 2.
  withControl.modifiers.control = true;
  EXPECT_EQ(broadcast->handleKeyDown(withControl), withControl);
  EXPECT_EQ(focusedPins.size(), 2U);
}

TEST_F(BroadcastInput, ClosingSplitsDownToOnePaneEndsItForGood) {
  const auto controller = windowOf(3);
  const auto other = windowOf(2);
  broadcast->setBroadcasting(*controller, true);
  broadcast->setBroadcasting(*other, true);
  int announced = 0;
  // Connected after both windows were switched on, so it counts only what closing panes causes.
  const Connection counting = broadcast->changed.connect([&] { ++announced; });

  controller->closeSurface(*controller->surfaceTree.get().root()->contains(*pane(*controller, 2)), false);
  // Going from three panes to two leaves another pane to type into, so broadcasting stays on.
  EXPECT_TRUE(broadcast->isBroadcasting(*controller));
  controller->closeSurface(*controller->surfaceTree.get().root()->contains(*pane(*controller, 1)), false);
  windows.queue.runUntilIdle();
  EXPECT_FALSE(broadcast->isBroadcasting(*controller));
  EXPECT_EQ(broadcast->broadcastingControllers.get(), std::set<const BaseTerminalController*>{other.get()});
  // Only the close that left a single pane changed the published set; the other window stays in
  // it.
  EXPECT_EQ(announced, 1);

  // Splitting again must not bring the mode back, so this window is quiet although it has two
  // panes.
  controller->newSplit(*pane(*controller, 0), SplitInsertDirection::right);
  windows.queue.runUntilIdle();
  controller->focusedSurfaceDidChange(pane(*controller, 0));
  type(*controller, {l});
  EXPECT_FALSE(broadcast->isBroadcasting(*controller));
  EXPECT_TRUE(typing.empty());
}

TEST_F(BroadcastInput, AReleasedControllerDropsOutAndAGoneHandlerPassesEveryPress) {
  // Without a window nothing else holds it, nor tells the set it went.
  std::shared_ptr<TerminalController> released = windows.open(std::nullopt, std::nullopt, false);
  const auto kept = windowOf(2);
  broadcast->setBroadcasting(*released, true);
  broadcast->setBroadcasting(*kept, true);
  // The last strong reference goes here, leaving an expired entry in the list.
  released.reset();
  windows.queue.runUntilIdle();
  // controllers() passes over the expired entry by itself, but the published set drops it only
  // when publishing runs, hence the call below.
  EXPECT_EQ(broadcast->controllers(), std::vector<BaseTerminalController*>{kept.get()});
  broadcast->publishBroadcastingControllers();
  EXPECT_EQ(broadcast->broadcastingControllers.get(), std::set<const BaseTerminalController*>{kept.get()});

  KeyDownMonitorCoordinator coordinator;
  broadcast->registerOnce(coordinator);
  broadcast->registerOnce(coordinator);
  EXPECT_TRUE(broadcast->registered());
  // Two calls to registerOnce leave a single handler.
  ASSERT_EQ(coordinator.entries().size(), 1U);
  EXPECT_EQ(coordinator.entries()[0].priority, 200);
  // The digit's code point and the modifiers are enough for the shortcut; no window is given.
  const KeyDownEvent third{.modifiers = {.option = true, .shift = true}, .unshiftedCodepoint = U'3'};
  EXPECT_EQ(coordinator.dispatch(third), std::nullopt);
  // Taken out first because the membership was installed as a bare pointer.
  BroadcastMembership::install(nullptr);
  broadcast.reset();
  // The coordinator still has the handler, but its weak pointer no longer locks, so the press that
  // was swallowed above now comes back unchanged.
  EXPECT_EQ(coordinator.dispatch(third), third);
}

}  // namespace
}  // namespace vorlix
