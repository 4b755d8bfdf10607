/*
 * Feeds key presses, mouse, colour-scheme and size events to the theme browser and checks the
 * state, the bytes sent to the terminal and the files written as a result. Each test builds a
 * Browser from theme names, presses keys on it and reads back the mode, the selection, the
 * filtered names or the captured output. Tests that compare output first take what has piled up,
 * so that only the bytes of the keys under test remain. The last two tests bypass press: one calls
 * handleEvent directly with other kinds of event, the other lets a second thread fill the queue
 * that handleBatch empties.
 */
#include "cli/ThemeBrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/TestThemeBrowser.h"
#include "support/FileContents.h"
#include "tui/TestKeys.h"

namespace nimbrel::cli::listThemes {
namespace {

using testing::Browser;
using testing::numbered;
using tui::Key;
using tui::testing::keyOf;

constexpr char32_t escape = 27;
constexpr char32_t enter = 13;
// This code and those below lie in Unicode's private use area, which starts at 57344, so a
// function key can't be mistaken for a typed character.
constexpr char32_t down = 57353;
constexpr char32_t page_up = 57354;
constexpr char32_t page_down = 57355;
constexpr char32_t end = 57357;
constexpr char32_t kp_add = 57413;
constexpr char32_t kp_enter = 57414;
constexpr char32_t kp_down = 57420;
constexpr char32_t kp_page_down = 57422;
constexpr char32_t kp_home = 57423;
constexpr char32_t kp_end = 57424;

// A key that types its own character.
Key typed(char c, std::uint8_t mods = 0) { return keyOf(char32_t(c), mods, mods == 0 ? std::string(1, c) : ""); }

// Forty themes make 39 the last position. A page is 20 rows and a line is one, so Down and Page
// Down from 0 give 21, while Page Down from 35 would give 55 and is held at 39.
TEST(ThemeBrowser, ListKeysMoveTheSelection) {
  struct Case {
    const char* what;
    std::size_t from;
    std::vector<Key> keys;
    std::size_t to;
  };
  const Case cases[] = {
      {"Down and Page Down", 0, {keyOf(down), keyOf(page_down)}, 21},
      {"keypad Down, Add and Page Down", 0, {keyOf(kp_down), keyOf(kp_add), keyOf(kp_page_down)}, 22},
      {"j and +", 3, {typed('j'), typed('+')}, 5},
      {"k and -", 3, {typed('k'), typed('-')}, 1},
      {"Page Up from 5", 5, {keyOf(page_up)}, 0},
      {"Page Down past the end", 35, {keyOf(page_down)}, 39},
      {"keypad End then Home", 7, {keyOf(kp_end), keyOf(kp_home)}, 0},
      {"End", 7, {keyOf(end)}, 39},
  };
  for (const Case& c : cases) {
    // A new browser for each case, because the selection left by one case would shift the start of
    // the next.
    Browser browser(numbered(40));
    browser.state->current = c.from;
    for (const Key& key : c.keys) browser.press(key);
    EXPECT_EQ(browser.state->current, c.to) << c.what;
  }
}

// Each key is pressed in a fresh list, so the expected mode and hex flag come from that key alone.
TEST(ThemeBrowser, ModeKeysInTheList) {
  struct Case {
    const char* what;
    Key key;
    Mode mode;
    bool hex;
  };
  const Case cases[] = {
      {"x shows hex", typed('x'), Mode::list, true},
      {"/ starts the search", typed('/'), Mode::search, false},
      {"Ctrl+/ clears the search only", keyOf('/', Key::ctrl), Mode::list, false},
      {"Ctrl+H is help", keyOf('h', Key::ctrl), Mode::help, false},
      {"keypad Enter saves", keyOf(kp_enter), Mode::save, false},
  };
  for (const Case& c : cases) {
    Browser browser({"Night"});
    browser.press(c.key);
    EXPECT_EQ(browser.state->mode, c.mode) << c.what;
    EXPECT_EQ(browser.state->hex, c.hex) << c.what;
    EXPECT_FALSE(browser.state->should_quit) << c.what;
  }
}

TEST(ThemeBrowser, SearchTakesTextAndEscapeKeepsTheFilter) {
  Browser browser({"Quiet", "Jade", "Rose Pine", "Rose Pine Dawn"});
  // The slash only opens the field and isn't inserted. No theme holds a q with a j somewhere after
  // it, so the list becomes empty.
  browser.press({typed('/'), typed('q'), typed('j')});
  EXPECT_EQ(browser.state->mode, Mode::search);
  EXPECT_FALSE(browser.state->should_quit) << "q is text here";
  EXPECT_EQ(browser.state->text_input.beforeCursor(), "qj");
  EXPECT_EQ(browser.shown(), std::vector<std::string>{});

  // 127 is Backspace, and two of them empty the field. The new text is two words, "rp" and "d";
  // "Rose Pine" has no d, which leaves only "Rose Pine Dawn".
  browser.press({keyOf(127), keyOf(127), typed('r'), typed('p'), typed(' '), typed('d')});
  EXPECT_EQ(browser.shown(), std::vector<std::string>{"Rose Pine Dawn"});
  browser.press(keyOf(escape));
  EXPECT_EQ(browser.state->mode, Mode::list);
  EXPECT_EQ(browser.shown(), std::vector<std::string>{"Rose Pine Dawn"}) << "the filter stays";

  // Clearing works from the list as well, after the search field has been closed, and brings all
  // four themes back.
  browser.press(keyOf('x', Key::ctrl));
  EXPECT_EQ(browser.shown().size(), 4u);
  EXPECT_EQ(browser.state->text_input.beforeCursor(), "");
}

// Every case starts with the cursor behind "rosé p". The é takes two bytes but must move and
// vanish as one character: Left twice stops right after it, and Backspace then leaves "ros" before
// the cursor and " p" behind it.
TEST(ThemeBrowser, SearchFieldEdits) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"Left twice, Backspace", {keyOf(57350), keyOf(57350), keyOf(127)}, "ros", " p"},
      {"Home, Delete", {keyOf(57356), keyOf(57349)}, "", "osé p"},
      {"Ctrl+A, Ctrl+F, Ctrl+K", {keyOf('a', Key::ctrl), keyOf('f', Key::ctrl), keyOf('k', Key::ctrl)}, "r", ""},
      {"Ctrl+B thrice, Ctrl+U",
       {keyOf('b', Key::ctrl), keyOf('b', Key::ctrl), keyOf('b', Key::ctrl), keyOf('u', Key::ctrl)},
       "",
       "é p"},
      {"Alt+B, Ctrl+E", {keyOf('b', Key::alt), keyOf('e', Key::ctrl)}, "rosé p", ""},
      {"Ctrl+W", {keyOf('w', Key::ctrl)}, "rosé ", ""},
      {"Alt+Backspace twice", {keyOf(127, Key::alt), keyOf(127, Key::alt)}, "", ""},
  };
  for (const Case& c : cases) {
    Browser browser({"Night"});
    browser.press(typed('/'));
    // Puts the text straight into the field, so that the keys pressed next are just the edits of
    // the case.
    ASSERT_TRUE(browser.state->text_input.insertSliceAtCursor("rosé p"));
    for (const Key& key : c.keys) browser.press(key);
    EXPECT_EQ(browser.state->text_input.beforeCursor(), c.before) << c.what;
    EXPECT_EQ(browser.state->text_input.afterCursor(), c.after) << c.what;
  }
}

// The field takes a plain c as text, so this checks that the modifier is looked at before the key
// can reach the field.
TEST(ThemeBrowser, CtrlCQuitsEvenFromTheSearchField) {
  Browser browser({"Night"});
  browser.press({typed('/'), keyOf('c', Key::ctrl)});
  EXPECT_TRUE(browser.state->should_quit);
}

TEST(ThemeBrowser, AnEmptyListTakesEndCopiesAndWritesNothing) {
  Browser browser({"Night"});
  // "Night" has no z, so the list is empty when Enter closes the search.
  browser.press({typed('/'), typed('z'), keyOf(enter)});
  ASSERT_TRUE(browser.state->filtered.empty());
  browser.screen.out.take();
  // With no rows there is no last position, and the list's size minus one would wrap around; the
  // selection has to stay at 0. Both copy keys and the write key have no theme to act on.
  browser.press({keyOf(end), typed('c'), keyOf('c', Key::shift, "C", 'C'), keyOf(enter), typed('w')});
  EXPECT_EQ(browser.state->current, 0u);
  EXPECT_EQ(browser.state->mode, Mode::save) << "Enter opens the save screen even so";
  EXPECT_EQ(browser.screen.out.take(), "") << "no clipboard request";
  EXPECT_FALSE(std::filesystem::exists(browser.folder / "data/com.tobrennik.nimbrel/auto"));
}

TEST(ThemeBrowser, CopiesTheNameOrThePath) {
  Browser browser({"Night"});
  browser.screen.out.take();
  browser.press(typed('c'));
  // OSC 52 is the terminal escape for setting the clipboard, with the text in base64. The bar at
  // the end isn't part of the sequence; comparing the whole output also rules out a second
  // request.
  EXPECT_EQ(browser.screen.out.take(), "\x1b]52;c;TmlnaHQ=\x1b\\|") << "one request, flushed";
  browser.press(keyOf('c', Key::shift, "C", 'C'));
  // Only the start of the request is looked for, so the encoded path itself isn't pinned.
  EXPECT_NE(browser.screen.out.take().find("\x1b]52;c;"), std::string::npos);
}

TEST(ThemeBrowser, SaveScreenWritesTheAutomaticThemeFile) {
  Browser browser({"Night"});
  browser.press({keyOf(enter), typed('w')});
  // Writing doesn't close the save screen, and q pressed there still quits.
  EXPECT_EQ(browser.state->mode, Mode::save);
  EXPECT_EQ(nimbrel::testing::readFile(browser.folder / "data/com.tobrennik.nimbrel/auto/theme.nimbrel"),
            "theme = Night\n");
  browser.press(typed('q'));
  EXPECT_TRUE(browser.state->should_quit);
}

TEST(ThemeBrowser, OtherEventsAreKept) {
  Browser browser({"Night"});
  const tui::Mouse mouse{.col = 3, .row = 1, .button = 3, .type = tui::MouseType::motion};
  // handleEvent only stores the mouse event; the selection is changed later, when the next frame
  // is drawn.
  ASSERT_TRUE(handleEvent(*browser.state, mouse, browser.screen.ui, browser.screen.out));
  EXPECT_EQ(browser.state->mouse, mouse);
  ASSERT_TRUE(handleEvent(*browser.state, tui::ColorScheme::dark, browser.screen.ui, browser.screen.out));
  EXPECT_EQ(browser.state->color_scheme, tui::ColorScheme::dark);
  ASSERT_TRUE(
      handleEvent(*browser.state, tui::Winsize{.rows = 30, .cols = 100}, browser.screen.ui, browser.screen.out));
  // A new size reaches the screen at once, without waiting for a frame.
  EXPECT_EQ(browser.screen.ui.screen.width, 100);
}

TEST(ThemeBrowser, ABurstOf600KeysPassesThroughTheQueue) {
  // The list is longer than the number of keys, so the stop at the last row can't hide a key
  // applied twice.
  Browser browser(numbered(700));
  tui::EventQueue<BrowserEvent> queue;
  std::thread producer([&] {
    for (int i = 0; i < 600; ++i) queue.push(tui::KeyPress{keyOf(down)});
  });
  // Each key moves the selection by one, so below 600 there is still a key to come and the wait in
  // handleBatch ends. Only this thread touches the state; the producer touches nothing but the
  // queue.
  while (browser.state->current < 600) {
    ASSERT_TRUE(handleBatch(*browser.state, queue, browser.screen.ui, browser.screen.out));
  }
  producer.join();
  EXPECT_EQ(browser.state->current, 600u);
}

}  // namespace
}  // namespace nimbrel::cli::listThemes
