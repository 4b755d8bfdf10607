/*
 * Drives the tap with a fake grabber, a fake core, fake shortcuts and a queue whose clock moves
 * only when told. A request stays open until grabber.answer() is called, which lets the tests look
 * at the state between asking and being answered. Keys in heldElsewhere are refused, and advancing
 * the queue runs the timers. The first fixture covers arming, retries and release; the second
 * starts with the tap up and covers where a press goes.
 */
#include "terminal/keys/GlobalEventTap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "platform/testing/FakeGlobalKeyGrabber.h"
#include "terminal/keys/KeyTriggerText.h"

namespace vorlix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = GlobalEventTap::State;

// XKB keycodes of a "us" keyboard.
constexpr std::uint32_t keyN = 57, keyM = 58, keyK = 45;
constexpr KeyModifiers ctrlAltShift{.control = true, .option = true, .shift = true};
// The grabs expected for Ctrl+Alt+Shift with n and m; the core's default trigger asks for the
// first.
const KeyGrab grabN{keyN, ctrlAltShift}, grabM{keyM, ctrlAltShift};

// Records the events it is given and answers with `handles`, so a test chooses whether a binding
// used the key.
class FakeCore final : public GlobalKeyCore {
 public:
  bool hasApp() const override { return app; }
  std::vector<nimbrel_input_trigger_s> globalTriggers() const override { return triggers; }
  bool key(const Input::KeyEvent& event) override {
    keys.push_back(event);
    return handles;
  }

  bool app = true;
  bool handles = true;
  std::vector<nimbrel_input_trigger_s> triggers = {
      {NIMBREL_TRIGGER_UNICODE, 'n', NIMBREL_MODS_CTRL | NIMBREL_MODS_ALT | NIMBREL_MODS_SHIFT}};
  std::vector<Input::KeyEvent> keys;
};

// Shortcuts held in a plain list, with the performed ones noted by their trigger as configured,
// not as normalized.
class FakeShortcuts final : public GlobalCustomShortcuts {
 public:
  std::optional<CustomShortcut> lookupGlobal(std::string_view trigger) const override {
    for (const CustomShortcut& shortcut : shortcuts) {
      // Both sides have to be in normalized form, as the tap passes a normalized trigger; this is
      // how "Shift+Cmd+K" matches "super+shift+k".
      if (normalizeKeyTrigger(shortcut.trigger) == trigger) return shortcut;
    }
    return std::nullopt;
  }
  bool hasActiveGlobalShortcut() const override { return !shortcuts.empty(); }
  bool isRecording() const override { return recording; }
  void perform(const CustomShortcut& shortcut) override { performed.push_back(shortcut.trigger); }

  std::vector<CustomShortcut> shortcuts;
  bool recording = false;
  std::vector<std::string> performed;
};

class GlobalEventTapTest : public ::testing::Test {
 protected:
  GlobalEventTap::Services services() {
    // The activity and keymap callbacks read the fixture's members on each call, so a test can
    // change them while the tap is running.
    return {.grabber = &grabber,
            .core = &core,
            .shortcuts = &shortcuts,
            .applicationIsActive = [this] { return active; },
            .keymap = [this] { return keymap ? &*keymap : nullptr; },
            .queue = &queue};
  }

  // Seconds from now until the tap asks for grabs again.
  double secondsToNextRequest() {
    // Runs timers one by one until one of them leads to a request, and gives -1 when no timer is
    // left. The open request must be answered first, or no retry is pending.
    const int before = grabber.requests;
    const auto start = queue.now();
    while (grabber.requests == before) {
      if (!queue.advanceToNextTimer()) return -1;
    }
    return std::chrono::duration<double>(queue.now() - start).count();
  }

  testing::ManualMainQueue queue;
  testing::FakeGlobalKeyGrabber grabber;
  FakeCore core;
  FakeShortcuts shortcuts;
  bool active = false;
  std::optional<XkbTranslator> keymap = XkbTranslator::fromNames({.layout = "us"});
  testing::LogCapture log;
  // Declared last so that the fakes it points to are built before it and destroyed after it; its
  // destructor still calls the grabber.
  GlobalEventTap tap{services()};
};

TEST_F(GlobalEventTapTest, AKeyHeldElsewhereIsCheckedAgainAfterTwoFourEightSixteenThirtyTwoAndSixtySeconds) {
  grabber.heldElsewhere = {grabN};
  tap.start();
  EXPECT_EQ(tap.state(), State::waitingForCheck);
  std::vector<double> waits;
  for (int i = 0; i < 7; ++i) {
    // Each refusal adds one to the count and sets the next timer: the first gives 2 seconds, the
    // fifth 32, the sixth and seventh the 60 second cap.
    grabber.answer();
    EXPECT_EQ(tap.state(), State::waitingForTimer);
    waits.push_back(secondsToNextRequest());
  }
  EXPECT_THAT(waits, ElementsAre(2, 4, 8, 16, 32, 60, 60));
  EXPECT_EQ(tap.failures(), 7);
  EXPECT_THAT(log.lines(), Contains("debug (GlobalEventTap): global event tap not up yet; next check in 2.000000s"));
  EXPECT_THAT(log.lines(), Contains("debug (GlobalEventTap): global event tap not up yet; next check in 60.000000s"));
}

TEST_F(GlobalEventTapTest, TheBackoffIsCappedAtSixtySecondsForEveryLaterFailure) {
  // 2^5 is 32 and below the cap, 2^6 is 64 and cut to 60. The count of 100000 shows that the
  // exponent itself is limited.
  const std::pair<int, double> cases[] = {{1, 2}, {5, 32}, {6, 60}, {17, 60}, {100000, 60}};
  for (const auto& [failures, seconds] : cases) {
    EXPECT_EQ(GlobalEventTap::RetryBackoff::delayAfter(failures).count(), seconds) << failures;
  }
}

TEST_F(GlobalEventTapTest, AFreedKeyIsGrabbedHalfASecondAfterTheActivationOrAKeymapChangeAndTheCountStartsAgain) {
  const std::function<void()> notices[] = {[&] { tap.applicationDidBecomeActive(); }, [&] { grabber.changeKeymap(); }};
  for (const auto& notice : notices) {
    grabber.heldElsewhere = {grabN};
    tap.start();
    // Six refusals with five waits between them leave the tap inside its first 60 second wait,
    // which the notice then has to cut short.
    for (int i = 0; i < 6; ++i) {
      grabber.answer();
      if (i < 5) secondsToNextRequest();
    }
    ASSERT_EQ(tap.state(), State::waitingForTimer) << "waiting 60 seconds";
    grabber.heldElsewhere.clear();
    const int requests = grabber.requests;
    notice();
    EXPECT_EQ(tap.failures(), 0);
    // One millisecond short of the half second nothing is asked yet; the next millisecond brings
    // exactly one request.
    queue.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(grabber.requests, requests);
    queue.advance(std::chrono::milliseconds(1));
    ASSERT_EQ(grabber.requests, requests + 1);
    grabber.answer();
    EXPECT_EQ(tap.state(), State::up);
    EXPECT_EQ(tap.failures(), 0);
    EXPECT_THAT(grabber.held, ElementsAre(grabN));
    EXPECT_THAT(log.lines(), Contains("info (GlobalEventTap): global event tap enabled for global keybinds"));
    // The next notice then begins from a disarmed tap with no grabs.
    tap.stop();
    EXPECT_THAT(grabber.held, IsEmpty());
  }
}

TEST_F(GlobalEventTapTest, StartingWhileUpChangesNothingUnlessTheBindingsNameOtherKeys) {
  tap.start();
  grabber.answer();
  ASSERT_EQ(tap.state(), State::up);
  // A regrab would raise the generation, so an equal value shows that the second start made none.
  const std::uint64_t generation = tap.generation();
  tap.start();
  EXPECT_EQ(tap.state(), State::up);
  EXPECT_EQ(tap.generation(), generation);
  EXPECT_FALSE(grabber.hasPendingRequest());
  tap.applicationDidBecomeActive();  // no observers while up
  // Longer than the half second recheck delay, so a check wrongly scheduled by the activation
  // would show up as a request.
  queue.advance(std::chrono::seconds(1));
  EXPECT_FALSE(grabber.hasPendingRequest());

  core.triggers.push_back({NIMBREL_TRIGGER_UNICODE, 'm', NIMBREL_MODS_CTRL | NIMBREL_MODS_ALT | NIMBREL_MODS_SHIFT});
  // The wanted grabs now differ from the held ones, so this start releases n and asks for both
  // keys together.
  tap.start();
  grabber.answer();
  EXPECT_EQ(tap.state(), State::up);
  EXPECT_THAT(grabber.held, ElementsAre(grabN, grabM));
}

TEST_F(GlobalEventTapTest, AnAnswerOfAnOlderGenerationIsDroppedAndTheNewStartsOwnDecides) {
  tap.start();
  tap.stop();
  tap.start();
  // The stop does not withdraw the first request, so two are open and they are answered oldest
  // first.
  ASSERT_EQ(grabber.requests, 2);
  grabber.answer();  // the first start's, which succeeds
  // The first answer grants the key but belongs to an older generation, so the tap goes on waiting
  // for its own.
  EXPECT_EQ(tap.state(), State::waitingForCheck);
  grabber.heldElsewhere = {grabN};
  grabber.answer();
  EXPECT_EQ(tap.state(), State::waitingForTimer);
  // The count is 1 because only the second answer was taken as a result.
  EXPECT_EQ(tap.failures(), 1);
  // A grab the first start made is held all the same, and let go at the end.
  EXPECT_THAT(tap.heldGrabs(), ElementsAre(grabN));
  tap.stop();
  EXPECT_THAT(grabber.held, IsEmpty());
  EXPECT_EQ(tap.state(), State::disarmed);
  EXPECT_FALSE(queue.advanceToNextTimer()) << "no check left";
}

TEST_F(GlobalEventTapTest, AnAnswerAfterTheStopLetsGoOfWhatItGrabbed) {
  tap.start();
  tap.stop();
  // The grant arrives when the tap is already disarmed, so it is handed back at once instead of
  // being recorded.
  grabber.answer();
  EXPECT_THAT(grabber.held, IsEmpty());
  EXPECT_EQ(tap.state(), State::disarmed);
}

TEST_F(GlobalEventTapTest, AKeymapChangeGrabsAgainAndStaysUp) {
  tap.start();
  grabber.answer();
  ASSERT_EQ(tap.state(), State::up);
  // The same key now sits elsewhere.
  keymap = XkbTranslator::fromNames({.layout = "fr"});
  grabber.changeKeymap();
  EXPECT_EQ(tap.state(), State::up);
  // The release happens within the notice, while the new request is still open; the state stays up
  // in between.
  EXPECT_THAT(grabber.held, IsEmpty()) << "the old key let go";
  grabber.answer();
  EXPECT_EQ(tap.state(), State::up);
  ASSERT_EQ(grabber.held.size(), 1u);
  EXPECT_EQ(grabber.held[0].keycode, keyN) << "n stays on its key in French";
  EXPECT_THAT(log.lines(), Contains("error (GlobalEventTap): global event tap disabled by system; re-enabling"));
}

TEST_F(GlobalEventTapTest, OnlyTheRefusedKeysAreTriedAgainWhileTheGrantedOnesStay) {
  core.triggers.push_back({NIMBREL_TRIGGER_UNICODE, 'm', NIMBREL_MODS_CTRL | NIMBREL_MODS_ALT | NIMBREL_MODS_SHIFT});
  grabber.heldElsewhere = {grabM};
  tap.start();
  grabber.answer();
  // A partial refusal keeps n grabbed although the tap is not up.
  EXPECT_THAT(grabber.held, ElementsAre(grabN));
  EXPECT_EQ(tap.state(), State::waitingForTimer);
  EXPECT_EQ(secondsToNextRequest(), 2);
  grabber.heldElsewhere.clear();
  grabber.answer();
  EXPECT_EQ(tap.state(), State::up);
  // The retry asks for m alone, and its grant is added behind n.
  EXPECT_THAT(grabber.held, ElementsAre(grabN, grabM));
}

TEST_F(GlobalEventTapTest, WithoutGrabsTheTapSaysSoOnceAndArmsNothing) {
  testing::FakeGlobalKeyGrabber none(false);
  GlobalEventTap::Services given = services();
  given.grabber = &none;
  GlobalEventTap unavailable(given);
  EXPECT_FALSE(unavailable.isAvailable());
  unavailable.start();
  // The second start must not repeat the notice: the log check below accepts exactly one line.
  unavailable.start();
  EXPECT_EQ(unavailable.state(), State::disarmed);
  EXPECT_EQ(none.requests, 0);
  EXPECT_FALSE(queue.advanceToNextTimer());
  EXPECT_THAT(log.lines(),
              ElementsAre("notice (GlobalEventTap): global keybindings need an X11 session; not available here"));
}

// A key press reaching the grabs while another application is in front.
class GlobalEventTapKeysTest : public GlobalEventTapTest {
 protected:
  // Answers the first request with nothing held elsewhere, so each test begins with n grabbed.
  void SetUp() override {
    tap.start();
    grabber.answer();
    ASSERT_EQ(tap.state(), State::up);
  }
};

TEST_F(GlobalEventTapKeysTest, TheCoreGetsAPressWithTheModifiersConsumedButControlAndSuperAndTheUnshiftedKey) {
  EXPECT_TRUE(tap.handleEvent({.keycode = keyN, .modifiers = ctrlAltShift}));
  ASSERT_EQ(core.keys.size(), 1u);
  const Input::KeyEvent& sent = core.keys[0];
  EXPECT_EQ(sent.action, Input::Action::press);
  EXPECT_EQ(sent.keycode, keyN);
  EXPECT_EQ(sent.mods.rawValue, Input::Mods::ctrl | Input::Mods::alt | Input::Mods::shift);
  // Control is in mods but missing here, while Alt and Shift count as consumed.
  EXPECT_EQ(sent.consumedMods.rawValue, Input::Mods::alt | Input::Mods::shift);
  EXPECT_EQ(sent.text, std::nullopt);
  EXPECT_FALSE(sent.composing);
  EXPECT_EQ(sent.unshiftedCodepoint, U'n');
  EXPECT_THAT(log.lines(), Contains("info (GlobalEventTap): global key event handled event=keycode=57 "
                                    "modifiers=shift+alt+ctrl"));
  // With the core refusing and no custom shortcut configured, nothing uses the press and the
  // result is false.
  core.handles = false;
  EXPECT_FALSE(tap.handleEvent({.keycode = keyN, .modifiers = {.command = true}})) << "no binding used it";
}

TEST_F(GlobalEventTapKeysTest, WhileTheApplicationIsActiveOrReadsNoKeyEveryEventPasses) {
  // A matching shortcut is configured so that a press slipping past the checks would show in
  // `performed`, not just in the core.
  shortcuts.shortcuts = {{.trigger = "super+shift+k", .global = true}};
  const GrabbedKeyPress shortcut{.keycode = keyK, .modifiers = {.shift = true, .command = true}};
  const std::function<void()> conditions[] = {
      [&] { active = true; },
      [&] { core.app = false; },
      [&] { keymap.reset(); },
  };
  for (const auto& condition : conditions) {
    // All three conditions are put back to working values before one is broken, so each is tested
    // alone.
    active = false;
    core.app = true;
    keymap = XkbTranslator::fromNames({.layout = "us"});
    condition();
    EXPECT_FALSE(tap.handleEvent(shortcut));
    EXPECT_FALSE(tap.handleEvent({.keycode = keyN, .modifiers = ctrlAltShift}));
  }
  EXPECT_FALSE(tap.handleEvent({.keycode = 0, .modifiers = ctrlAltShift})) << "no key";
  EXPECT_THAT(core.keys, IsEmpty());
  EXPECT_THAT(shortcuts.performed, IsEmpty());
}

TEST_F(GlobalEventTapKeysTest, AHeldKeyGivesTheCustomShortcutOnItsFirstPressOnlyWhileRepeatsReachTheCore) {
  // Written in another order, case and modifier name than the tap produces, so the match depends
  // on normalizing.
  shortcuts.shortcuts = {{.trigger = "Shift+Cmd+K", .global = true}};
  const GrabbedKeyPress press{.keycode = keyK, .modifiers = {.shift = true, .command = true}};
  EXPECT_TRUE(tap.handleEvent(press));
  EXPECT_THAT(shortcuts.performed, ElementsAre("Shift+Cmd+K"));
  EXPECT_THAT(core.keys, IsEmpty());
  GrabbedKeyPress repeat = press;
  repeat.isRepeat = true;
  EXPECT_TRUE(tap.handleEvent(repeat));
  // Two repeats reach the core while the shortcut list stays at the single first press.
  EXPECT_TRUE(tap.handleEvent(repeat));
  EXPECT_THAT(shortcuts.performed, ElementsAre("Shift+Cmd+K"));
  ASSERT_EQ(core.keys.size(), 2u);
  EXPECT_EQ(core.keys[0].action, Input::Action::press) << "a repeat reaches the core as a press";
  EXPECT_THAT(log.lines(), Contains("info (GlobalEventTap): global custom shortcut handled trigger=super+shift+k"));
}

TEST_F(GlobalEventTapKeysTest, WhileAKeyRecorderRecordsAMatchingShortcutIsNotPerformedAndTheKeysGoToTheCore) {
  shortcuts.shortcuts = {{.trigger = "super+shift+k", .global = true}};
  // The shortcut would match, so only the recording flag keeps it from being performed.
  shortcuts.recording = true;
  EXPECT_TRUE(tap.handleEvent({.keycode = keyK, .modifiers = {.shift = true, .command = true}}));
  EXPECT_THAT(shortcuts.performed, IsEmpty());
  ASSERT_EQ(core.keys.size(), 1u);
  EXPECT_EQ(core.keys[0].keycode, keyK);
}

TEST_F(GlobalEventTapKeysTest, GrabbedPressesArriveThroughTheGrabber) {
  // Goes through the handler the tap's constructor installed, where the other tests call
  // handleEvent directly.
  grabber.press({.keycode = keyN, .modifiers = ctrlAltShift});
  ASSERT_EQ(core.keys.size(), 1u);
  EXPECT_EQ(core.keys[0].keycode, keyN);
}

}  // namespace
}  // namespace vorlix
