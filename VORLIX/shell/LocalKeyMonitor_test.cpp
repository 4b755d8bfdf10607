/*
 * Offers key presses to handleLocalKeyDown and tells from the effects who took them: a new window
 * means an application binding, a changed zoom level the menu item, and a log line the core's
 * second offer. An empty optional in return means the key was taken; the same event in return
 * means it goes on. Each test calls launched() first, as the delegate and the count of windows
 * come from there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <fmt/format.h>

#include "base/testing/LogCapture.h"
#include "platform/XkbTranslator.h"
#include "shell/AppDelegate.h"
#include "shell/testing/AppDelegateFixture.h"

namespace vorlix {
namespace {

// XKB keycodes of the US layout.
constexpr std::uint32_t key_n = 57;
constexpr std::uint32_t key_j = 44;
constexpr std::uint32_t key_f5 = 71;
constexpr std::uint32_t key_bracket_right = 35;
constexpr std::uint32_t key_equal = 21;
constexpr std::uint32_t key_p = 33;

class LocalKeyMonitorTest : public testing::AppDelegateFixture {
 protected:
  // The hooks read the members at each call, so a test can change `terminal_active` after the
  // launch.
  void SetUp() override {
    extra.terminalWindowIsActive = [this] { return terminal_active; };
    extra.keymap = [this] { return &*keymap; };
  }

  AppDelegate& launched(const std::string& config) {
    make(config);
    launch();
    // Windows open at launch are counted here, so that windowsOpened() reports just the later
    // ones.
    opened_at_launch = terminals.desktop.windows().size();
    return *delegate;
  }

  // A menu item of the delegate's own, always enabled below the largest zoom.
  static MenuItem& zoomIn(AppDelegate& made) { return *made.mainMenu().itemAt({"View", "Zoom In"}); }

  std::size_t windowsOpened() const { return terminals.desktop.windows().size() - opened_at_launch; }

  // Handled at the second offer, which says so in the log.
  static bool secondOfferHandled(const testing::LogCapture& log) {
    // Compares the beginning alone, because the keycode and the text follow it.
    for (const testing::LogEntry& entry : log.entries()) {
      if (entry.message.starts_with("local key event handled")) return true;
    }
    return false;
  }

  std::optional<XkbTranslator> keymap = XkbTranslator::fromNames({.layout = "us"});
  bool terminal_active = false;
  std::size_t opened_at_launch = 0;
};

TEST_F(LocalKeyMonitorTest, WithATerminalWindowActiveNothingIsOffered) {
  AppDelegate& made = launched("keybind = ctrl+shift+n=new_window\n");
  terminal_active = true;
  const KeyDownEvent key{.keycode = key_n, .modifiers = {.control = true, .shift = true}, .text = "\x0e"};
  // The next test shows that this same key opens a window when no terminal window is active.
  EXPECT_EQ(made.handleLocalKeyDown(key), key);
  queue.runUntilIdle();
  EXPECT_EQ(windowsOpened(), 0U);
}

TEST_F(LocalKeyMonitorTest, AnApplicationBindingPerformsOnceAndTheMenuDoesNotToo) {
  AppDelegate& made = launched("keybind = ctrl+shift+n=new_window\n");
  // With the shortcut in the menu too, a key that went on after the binding would open a second
  // window, which the count of one below rules out.
  ASSERT_TRUE(made.menuNewWindow->keyEquivalent) << "the menu carries the same shortcut";
  testing::LogCapture log;
  const KeyDownEvent key{.keycode = key_n, .modifiers = {.control = true, .shift = true}, .text = "\x0e"};
  EXPECT_EQ(made.handleLocalKeyDown(key), std::nullopt);
  // The window is counted after the queue has run, not straight after the key.
  queue.runUntilIdle();
  EXPECT_EQ(windowsOpened(), 1U);
  EXPECT_FALSE(secondOfferHandled(log));
}

TEST_F(LocalKeyMonitorTest, AKeyWithoutTextReachesTheFirstOfferWithAnEmptyText) {
  AppDelegate& made = launched("keybind = ctrl+f5=new_window\n");
  testing::LogCapture log;
  // The first offer passes the empty string on as the key's text, while the second passes no text
  // at all.
  EXPECT_EQ(made.handleLocalKeyDown({.keycode = key_f5, .modifiers = {.control = true}, .text = ""}), std::nullopt);
  queue.runUntilIdle();
  EXPECT_EQ(windowsOpened(), 1U);
  EXPECT_FALSE(secondOfferHandled(log)) << "matched as a binding at the first offer";
}

TEST_F(LocalKeyMonitorTest, AMenuKeyEquivalentNoBindingMatchesIsPerformedByTheMenu) {
  // Without a core app both offers to the core are skipped, so the second round shows that the
  // menu works alone.
  for (const bool with_core : {true, false}) {
    // The core refuses an app whose keyboard layout does not load.
    if (!with_core) ::setenv("XKB_DEFAULT_LAYOUT", "no-such-layout", 1);
    AppDelegate& made = launched("");
    ::unsetenv("XKB_DEFAULT_LAYOUT");
    ASSERT_EQ(made.nimbrel->app.get() != nullptr, with_core);
    zoomIn(made).keyEquivalent = KeyboardShortcut{KeyEquivalent("j"), {.control = true, .option = true}};
    // Control turns the text into "\x0a", which is not what the menu is asked for: the keymap
    // gives the key's own "j".
    const KeyDownEvent key{.keycode = key_j, .modifiers = {.control = true, .option = true}, .text = "\x0a"};
    const double scale = window_zoom.level();
    EXPECT_EQ(made.handleLocalKeyDown(key), std::nullopt) << with_core;
    EXPECT_GT(window_zoom.level(), scale) << "zoomed by the menu item; " << with_core;
    // Neither a binding nor a key equivalent: it goes on.
    const KeyDownEvent plain{.keycode = key_j, .modifiers = {}, .text = "j"};
    const double zoomed = window_zoom.level();
    EXPECT_EQ(made.handleLocalKeyDown(plain), plain) << with_core;
    EXPECT_EQ(window_zoom.level(), zoomed) << with_core;
    // Clears the round's delegate so that the next one can be made. The framework calls TearDown
    // again after the test, so it has to bear repeated calls.
    TearDown();
  }
}

// A shifted shortcut is written with the key's own character and shift, or
// with the character shift makes; the key pressed with shift matches both,
// and shift still tells a shortcut from the same key without it.
TEST_F(LocalKeyMonitorTest, AShiftedKeyMatchesTheMenuEitherWayItsShortcutIsWritten) {
  constexpr KeyModifiers control_option{.control = true, .option = true};
  constexpr KeyModifiers control_option_shift{.control = true, .option = true, .shift = true};
  struct Case {
    std::string_view key;
    KeyModifiers written;
    std::uint32_t pressed;
    KeyModifiers held;
    bool performed;
  };
  // With shift held, "]" makes "}", so the menu is first asked for "}" without shift and then for
  // "]" with it. For a letter the first question is left out: "P" lowercased is the key's own "p".
  // Asking for "P" without shift adds nothing, since "p" with shift already matches an item
  // written "P", while "p" written without shift must stay unmatched, as the last row shows.
  const Case cases[] = {
      {"]", control_option_shift, key_bracket_right, control_option_shift, true},
      {"}", control_option, key_bracket_right, control_option_shift, true},
      {"+", control_option, key_equal, control_option_shift, true},
      {"p", control_option_shift, key_p, control_option_shift, true},
      {"P", control_option, key_p, control_option_shift, true},
      {"]", control_option, key_bracket_right, control_option_shift, false},
      {"]", control_option_shift, key_bracket_right, control_option, false},
      {"}", control_option, key_bracket_right, control_option, false},
      {"p", control_option, key_p, control_option_shift, false},
  };
  AppDelegate& made = launched("");
  for (const Case& c : cases) {
    const std::string label = fmt::format("{} with shift {} pressed with shift {}", c.key, c.written.shift, c.held.shift);
    zoomIn(made).keyEquivalent = KeyboardShortcut{KeyEquivalent(std::string(c.key)), c.written};
    // Back to the same level for each row, so that a zoom by an earlier row cannot pass for this
    // one's.
    window_zoom.setLevel(1.0);
    // The empty text shows that the match rests on the keycode and the keymap.
    const KeyDownEvent key{.keycode = c.pressed, .modifiers = c.held, .text = ""};
    // The answer and the effect are checked apart: a key reported as taken must also have zoomed,
    // and one passed on must not have.
    EXPECT_EQ(made.handleLocalKeyDown(key) == std::nullopt, c.performed) << label;
    EXPECT_EQ(window_zoom.level() > 1.0, c.performed) << label;
  }
}

}  // namespace
}  // namespace vorlix
