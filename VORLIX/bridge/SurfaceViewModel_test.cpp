/*
 * Drives a pane's view model against a running core and child process: key presses, marked and
 * committed text, deletion at a prompt, key chords and close requests. The fixture starts a
 * command, sends keys through a scripted keyboard whose step plays the text-input step, and runs
 * the manual main queue until the viewport shows the wanted text. Typing tests wait for the
 * child's ready text or prompt first, since the expected results are read from what the child
 * shows. Panes are dropped and the queue drained before the app goes, because surfaces are freed
 * through the queue.
 */
#include "bridge/SurfaceViewModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "base/Subscriptions.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionNames.h"
#include "bridge/AppCallbacks.h"
#include "bridge/PaneHooks.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

using testing::ManualMainQueue;
using testing::ScriptedInteraction;
using testing::TemporaryFolder;
using testing::viewportText;
using namespace std::chrono_literals;

// Another holder (a tool) may keep the surface after its pane went: the
// core's requests for it must not reach the gone model. Its window takes
// the pane's close request, which asks first while a process is alive.
TEST(SurfaceViewModel, ACloseRequestForASurfaceWhosePaneWentReachesNoModel) {
  ManualMainQueue queue;
  TemporaryFolder folder;
  ScriptedInteraction interaction;
  Interaction::install(interaction);
  const std::shared_ptr<App> app = testing::makeApp(folder, "");
  // Holds the callbacks the core is given, so the test can call close_surface_cb itself, just as
  // the core would.
  const nimbrel_runtime_config_s runtime = runtimeConfig(app.get());
  SurfaceConfiguration configuration;
  configuration.command = "sleep 1000";

  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app, configuration);
  ASSERT_NE(pane->surface(), nullptr);
  // Taken while the pane lives, as the core keeps it. Once the pane is gone it serves only as a
  // key to look up, and fromUserdata answers null for it.
  void* const userdata = nimbrel_surface_userdata(pane->surface());
  int closes = 0;
  const Connection counted = pane->closeWindow.connect([&closes] { ++closes; });
  Subscriptions window;
  window.observe(Notifications::closeSurface, pane.get(), [&pane](const Notification& note) {
    pane->requestClose(note.userInfo.get<bool>(UserInfoKeys::processAlive).value_or(false));
  });
  testing::NotificationRecorder posted({Notifications::closeSurface});
  EXPECT_EQ(SurfaceViewModel::fromUserdata(userdata), pane.get());
  // The answer has to be in place before the request, because the question comes up during the
  // calls that follow.
  interaction.answerConfirm(0);
  runtime.close_surface_cb(userdata, true);
  queue.runUntilIdle();
  ASSERT_EQ(posted.posted().size(), 1u);
  EXPECT_EQ(posted.posted()[0].sender, pane.get());
  ASSERT_EQ(interaction.asked().size(), 1u);
  EXPECT_EQ(interaction.asked()[0].message, "Close Terminal?");
  EXPECT_EQ(closes, 1);

  // The observer captures `pane` by reference and would call through a null pointer after the
  // reset, so it goes first. The recorder stays, to count a notification posted too late.
  window.removeAll();
  // Plays the other holder: the core's surface outlives its pane, so the second request still
  // comes from an existing surface.
  std::shared_ptr<Surface> kept = pane->surfaceModel;
  pane.reset();
  EXPECT_EQ(SurfaceViewModel::fromUserdata(userdata), nullptr);
  runtime.close_surface_cb(userdata, true);
  queue.runUntilIdle();
  // Both counts stand at 1 from the first request: the second one added neither a notification nor
  // a question.
  EXPECT_EQ(posted.posted().size(), 1u);
  EXPECT_EQ(interaction.asked().size(), 1u);
  // Freed through the queue before the app goes.
  kept.reset();
  queue.runUntilIdle();
}

// A keyboard whose keys type their own text and whose text-input step is
// the test's.
class ScriptedKeyboard final : public KeyboardInput {
 public:
  std::function<void(SurfaceViewModel&)> step;
  // A step may change this in the middle of a press, which is how a case plays an input method
  // switching the layout.
  std::optional<std::string> layout = "xkb:us";

  // Leaves the modifiers as they are and passes the shift bit alone as the second value, so
  // ctrl+shift gives shift there. A key without text, such as an arrow, has no characters at all
  // rather than an empty string.
  TranslatedKey translate(const KeyInput& key, Input::Mods mods) override {
    const std::optional<std::string> characters = key.text.empty() ? std::nullopt : std::optional(key.text);
    return {mods, Input::Mods{mods.rawValue & Input::Mods::shift}, key.text, characters};
  }
  void interpret(SurfaceViewModel& model, const KeyInput&, const TranslatedKey&) override {
    if (step) step(model);
  }
  std::optional<std::string> layoutId() const override { return layout; }
};

// XKB keycodes.
constexpr std::uint32_t keyA = 38, keyC = 54, keyReturn = 36, keyBackspace = 22, keySpace = 65, keyLeft = 113,
                        keyRight = 114, keyLeftShift = 50, keyY = 29, keyU = 30, keyI = 31, keyO = 32, keyB = 56;

// The width of the core's pre-edit in cells; 0 for none.
double preeditCells(nimbrel_surface_t surface) {
  // The core reports the width in pixels, so it is divided by the cell's width: 20 pixels in cells
  // of 10 make 2, as for "ni".
  double x = 0, y = 0, width = 0, height = 0;
  nimbrel_surface_ime_point(surface, &x, &y, &width, &height);
  return width / nimbrel_surface_size(surface).cell_width_px;
}

class SurfaceViewModelKeys : public ::testing::Test {
 protected:
  void TearDown() override {
    // Dropping the pane only queues the freeing of its surface; the queue has to run while `app`
    // is still alive.
    pane.reset();
    queue.runUntilIdle();
  }

  void start(std::string command, std::map<std::string, std::string> environment = {}) {
    SurfaceConfiguration configuration;
    configuration.command = std::move(command);
    configuration.environmentVariables = std::move(environment);
    pane = SurfaceViewModel::create(*app, configuration);
    ASSERT_NE(pane->surface(), nullptr);
  }

  // sh marking its prompt and where the typing starts. It starts once the
  // pane settled on its first size: a prompt drawn before that is erased.
  void startMarkingPrompts() {
    // The file holds the printf escapes unexpanded, and the shell runs them when it reads the
    // file. OSC 133;A marks where the prompt starts and 133;B where the typed input starts, which
    // deletion at the prompt depends on.
    testing::writeFile(folder.path() / "shrc",
                       "PS1=\"$(printf '\\033]133;A\\007$ \\033]133;B\\007')\"\n");
    start("/bin/sh -c 'sleep 0.5; exec /bin/sh'", {{"ENV", (folder.path() / "shrc").string()}});
  }

  // A pane whose every input byte shows as `cat -v` writes it, on one row.
  void startRawCat() {
    // Raw mode hands control+c to cat as a byte instead of raising a signal, and -echo keeps the
    // terminal from showing the input a second time. "ready" comes after stty, so whoever waits
    // for it types in raw mode. Its \r is needed because raw mode no longer adds one to a newline.
    start("/bin/sh -c 'stty raw -echo; printf \"ready\\r\\n\"; exec cat -v'");
    ASSERT_TRUE(waitForText("ready")) << viewportText(pane->surface());
  }

  bool waitFor(const std::function<bool(const std::string&)>& holds) {
    return queue.runUntil([&] { return holds(viewportText(pane->surface())); });
  }
  bool waitForText(const std::string& wanted) {
    return waitFor([&](const std::string& text) { return text.find(wanted) != std::string::npos; });
  }
  // A row of the viewport reads exactly `wanted`, trailing blanks aside.
  bool waitForRow(const std::string& wanted) {
    return waitFor([&](const std::string& text) {
      std::size_t start = 0;
      // The bound is inclusive and `end` is capped at the text's size, so a last row without a
      // newline is compared too. For "a\nb" the rows start at 0 and 2, and the loop ends at 4.
      while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string row = text.substr(start, end - start);
        // For a blank row the search gives npos, which wraps to 0 when 1 is added, so the whole
        // row is erased and compares as empty.
        row.erase(row.find_last_not_of(' ') + 1);
        if (row == wanted) return true;
        start = end + 1;
      }
      return false;
    });
  }

  void press(std::uint32_t keycode, std::string text, std::uint32_t mods = 0) {
    pane->keyDown(KeyInput{keycode, Input::Mods{mods}, std::move(text), false, 0}, keyboard);
  }

  // The order of these members matters: the app is made from the folder, and both the queue and
  // the folder must outlive the app and the pane, as members are destroyed in reverse.
  ManualMainQueue queue;
  TemporaryFolder folder;
  // One binding without a prefix and one for each of three prefixes. The chord test expects just
  // the plain one to go to the menus.
  std::shared_ptr<App> app = testing::makeApp(folder,
                                              "keybind = ctrl+shift+y=new_window\n"
                                              "keybind = performable:ctrl+shift+u=copy_to_clipboard\n"
                                              "keybind = all:ctrl+shift+i=new_tab\n"
                                              "keybind = unconsumed:ctrl+shift+o=new_tab\n");
  std::shared_ptr<SurfaceViewModel> pane;
  ScriptedKeyboard keyboard;
};

// One press, with the text marked before it and what the input method does during it. The pre-edit
// is measured straight after the press, so a case that ends the composition keeps the default of
// 0.
struct KeyPressCase {
  const char* what;
  std::string marked;  // before the key
  std::uint32_t keycode;
  std::string text;
  std::uint32_t mods;
  std::function<void(SurfaceViewModel&)> inputMethod;
  std::string shows;            // what the child reads
  double preeditCellsAfter = 0;  // the core's pre-edit after the key
};

// Each row's key is followed by a "|" typed as text, so that what a key
// sent, nothing included, shows between two bars.
TEST_F(SurfaceViewModelKeys, AKeyPressSendsWhatItsTextInputStepMade) {
  const auto marks = [](std::string text) { return [text](SurfaceViewModel& model) { model.setMarkedText(text); }; };
  const auto inserts = [](std::string text) { return [text](SurfaceViewModel& model) { model.insertText(text); }; };
  const auto nothing = [](SurfaceViewModel&) {};
  // The layout stays changed for the case after it, whose press then sees one layout throughout.
  const auto switchesLayout = [this](SurfaceViewModel&) { keyboard.layout = "xkb:de"; };
  // The child's side is in the notation of `cat -v`: byte 0x03 shows as ^C, and arrowRight, sent
  // as ESC [ C, shows as ^[[C. An empty `shows` means the key must send nothing.
  const std::vector<KeyPressCase> cases = {
      {"a typed key", "", keyA, "a", 0, inserts("a"), "a"},
      {"control+c sends the letter for the core to encode", "", keyC, "\x03", Input::Mods::ctrl, nothing, "^C"},
      {"return while composing", "ni", keyReturn, "\r", 0, nothing, "", 2},
      {"backspace shortening the marked text", "nih", keyBackspace, "\b", 0, marks("ni"), "", 2},
      {"a commit on space", "ni", keySpace, " ", Input::Mods::shift, inserts("ok"), "ok"},
      {"a commit on arrowRight sends the arrow too", "ni", keyRight, "", 0, inserts("ok"), "ok^[[C"},
      {"a commit on a bare arrowLeft sends no arrow", "ni", keyLeft, "", 0, inserts("ok"), "ok"},
      {"a commit of a control character", "ni", keyReturn, "\r", 0, inserts("\r"), ""},
      {"a key switching the layout", "", keyA, "a", 0, switchesLayout, ""},
      {"a modifier key while composing", "ni", keyLeftShift, "", Input::Mods::shift, nothing, "", 2},
  };
  startRawCat();
  // Grows with the cases and is compared as a whole row: after two cases it is "|a|^C|", and the
  // third, which sends nothing, makes it "|a|^C||". A stray byte arriving late from an earlier
  // case would therefore still fail the match.
  std::string shown = "|";
  pane->insertText("|");
  for (const KeyPressCase& example : cases) {
    pane->setMarkedText(example.marked);
    keyboard.step = example.inputMethod;
    press(example.keycode, example.text, example.mods);
    EXPECT_EQ(preeditCells(pane->surface()), example.preeditCellsAfter) << example.what;
    // Clears a composition the key left open, so that the bar is typed as plain text.
    pane->setMarkedText("");
    pane->insertText("|");
    shown += example.shows + "|";
    ASSERT_TRUE(waitForRow(shown)) << example.what << ":\n" << viewportText(pane->surface());
  }
}

TEST_F(SurfaceViewModelKeys, TextCommittedOutsideAKeyPressEndsTheCompositionOrIsTyped) {
  startRawCat();
  pane->setMarkedText("ni");
  EXPECT_EQ(preeditCells(pane->surface()), 2);
  pane->commitText("ok");
  EXPECT_EQ(preeditCells(pane->surface()), 0);
  pane->commitText("é");
  // "é" is the bytes C3 A9. `cat -v` writes a byte above 7F as M- and the character 0x80 lower: C3
  // gives M-C and A9 gives M-).
  EXPECT_TRUE(waitForRow("okM-CM-)")) << viewportText(pane->surface());
}

// Stands in for the prompt library: "hi" becomes "hello", "sig" is typed
// by the expander itself, the rest goes unchanged.
class GreetingExpander final : public SnippetExpander {
 public:
  explicit GreetingExpander(Send send) : send_(std::move(send)) {}
  // The three kinds of answer: a text replaces what was typed, nullopt leaves it as it is, and the
  // empty string types nothing more because the expander has already sent its own text.
  std::optional<std::string> handleTypedText(std::string_view text) override {
    if (text == "hi") return "hello";
    if (text != "sig") return std::nullopt;
    send_("--me");
    return "";
  }

 private:
  Send send_;
};

TEST_F(SurfaceViewModelKeys, TextTypedOutsideAKeyGoesThroughTheSnippetExpanderToTheCore) {
  SnippetExpander::registerMaker([](SnippetExpander::Send send) { return std::make_unique<GreetingExpander>(send); });
  startRawCat();
  // The pane has its expander by now. The registration is static, so it is cleared lest panes of
  // later tests get this one too.
  SnippetExpander::registerMaker({});
  for (const char* text : {"hi", "|", "sig", "|", "so"}) pane->insertText(text);
  EXPECT_TRUE(waitForRow("hello|--me|so")) << viewportText(pane->surface());
  // During a key press the text is the press's to send, not the expander's.
  keyboard.step = [](SurfaceViewModel& model) { model.insertText("hi"); };
  press(keyA, "a");
  // The new "hi" lands behind "so" unexpanded; through the expander the row would end in
  // "sohello".
  EXPECT_TRUE(waitForRow("hello|--me|sohi")) << viewportText(pane->surface());
}

TEST_F(SurfaceViewModelKeys, BackspaceWithASelectionInThePromptLineTypesTheLineAgainWithoutIt) {
  startMarkingPrompts();
  // The prompt is "$ ", whose trailing blank waitForRow drops.
  ASSERT_TRUE(waitForRow("$")) << viewportText(pane->surface());
  pane->insertText("echo hello world");
  ASSERT_TRUE(waitForText("echo hello world")) << viewportText(pane->surface());
  // A double click on "hello" in the cursor's row selects it.
  double x = 0, y = 0, width = 0, height = 0;
  nimbrel_surface_ime_point(pane->surface(), &x, &y, &width, &height);
  // The row reads "$ echo hello world", with "hello" in columns 7 to 11 counted from 0, so 9.5
  // cells is the middle of its first "l". Half the height is taken off `y` to land inside the
  // cursor's row.
  nimbrel_surface_mouse_pos(pane->surface(), 9.5 * nimbrel_surface_size(pane->surface()).cell_width_px, y - height / 2, 0);
  for (int click = 0; click < 2; ++click) {
    nimbrel_surface_mouse_button(pane->surface(), NIMBREL_MOUSE_PRESS, NIMBREL_MOUSE_LEFT, 0);
    nimbrel_surface_mouse_button(pane->surface(), NIMBREL_MOUSE_RELEASE, NIMBREL_MOUSE_LEFT, 0);
  }
  nimbrel_text_s selection{};
  ASSERT_TRUE(nimbrel_surface_read_selection(pane->surface(), &selection));
  EXPECT_EQ(std::string(selection.text, selection.text_len), "hello");
  // The text belongs to the core and is given back once it has been compared.
  nimbrel_surface_free_text(pane->surface(), &selection);

  keyboard.step = [](SurfaceViewModel& model) { model.deleteAtPrompt(); };
  press(keyBackspace, "\b");
  // Two blanks remain, the one before "hello" and the one after it: only the selected word went.
  ASSERT_TRUE(waitForText("echo  world")) << viewportText(pane->surface());
  EXPECT_EQ(viewportText(pane->surface()).find("hello"), std::string::npos);
  keyboard.step = nullptr;
  press(keyReturn, "\r");
  // The shell's own output. It shows that the shell's input line lost the word, not just the
  // screen.
  EXPECT_TRUE(waitForRow("world")) << viewportText(pane->surface());
}

TEST_F(SurfaceViewModelKeys, DeletionNeedsTheSelectionInsideThePromptLine) {
  startMarkingPrompts();
  ASSERT_TRUE(waitForRow("$")) << viewportText(pane->surface());
  // False on an empty line: there is nothing typed and nothing selected.
  EXPECT_FALSE(pane->deleteAtPrompt());
  pane->insertText("echo ab");
  ASSERT_TRUE(waitForText("echo ab")) << viewportText(pane->surface());
  // No selection: the line stays.
  EXPECT_FALSE(pane->deleteAtPrompt());
}

struct KeyEquivalentCase {
  std::uint32_t keycode;
  // What control makes of the letter, its low five bits: 'y' is 0x79 and gives 0x19.
  std::string text;
  std::uint32_t unshifted;
  std::vector<std::string> keyTables;
  SurfaceViewModel::KeyEquivalent goes;
};

// The plain binding goes to the menus, but to the core while a key table is active. The
// performable, all and unconsumed bindings go to the core even without a table.
TEST_F(SurfaceViewModelKeys, KeyChordsGoToTheMenusOnlyWhenTheCoreTakesThemAsTheyAre) {
  using enum SurfaceViewModel::KeyEquivalent;
  const std::vector<KeyEquivalentCase> cases = {
      {keyY, "\x19", 'y', {}, menu},
      {keyY, "\x19", 'y', {"resize"}, core},
      {keyU, "\x15", 'u', {}, core},
      {keyI, "\x09", 'i', {}, core},
      {keyO, "\x0f", 'o', {}, core},
      // Ctrl+Shift+B, which no default binds.
      {keyB, "\x02", 'b', {}, notBinding},
  };
  start("sleep 1000");
  for (const KeyEquivalentCase& example : cases) {
    // Set for each case, empty lists included, so that "resize" does not carry over into the next
    // one.
    pane->keyTables.set(example.keyTables);
    const KeyInput chord{example.keycode, Input::Mods{Input::Mods::ctrl | Input::Mods::shift}, example.text, false,
                         example.unshifted};
    EXPECT_EQ(pane->keyEquivalent(chord), example.goes) << example.unshifted;
  }
}

TEST_F(SurfaceViewModelKeys, KeyPressesWithoutSuperTellThatTheUserActsOnThePane) {
  start("sleep 1000");
  std::vector<std::uint32_t> told;
  const Connection watching = PaneHooks::shared().keyDown.connect([&](const UUID& id, Input::Mods mods) {
    EXPECT_EQ(id, pane->id);
    told.push_back(mods.rawValue);
  });
  press(keyA, "a", Input::Mods::ctrl);
  press(keyA, "a", Input::Mods::super);
  press(keyA, "a");
  // Three presses leave two entries: the one with super is missing, and the bare one is told with
  // 0.
  EXPECT_EQ(told, (std::vector<std::uint32_t>{Input::Mods::ctrl, 0}));
}

}  // namespace
}  // namespace vorlix
