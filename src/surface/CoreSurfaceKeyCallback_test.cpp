/*
 * Sends key events through keyCallback on surfaces built from command-line settings and checks
 * what each key does: the effect returned, the bytes left in the io mailbox and the actions raised
 * to a recording runtime. Short scenarios are rows of one table, run by a loop that builds a fresh
 * surface per row, empties mailbox and actions after the setup, and then replays the steps in
 * order. The tests after it cover what a row cannot express: a surface freed in the middle of a
 * key, the inspector's records, a failing allocator, a configuration swapped between keys, and the
 * stored pressed key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/Config.h"
#include "crash/ThreadContext.h"
#include "input/TestKeys.h"
#include "support/TestAllocators.h"
#include "surface/TestSurface.h"
#include "surface/TestWrites.h"

namespace nimbrel::surface {
namespace {

using Effect = InputEffect;
using input::Key;
using input::KeyAction;
using input::KeyEvent;
using input::Mods;
using input::testing::press;
using input::testing::with;

constexpr std::uint16_t ctrl = Mods::ctrl;
// The side bit marks the right-hand key; ctrl without it is the left one, which the side-specific
// remaps below depend on.
constexpr std::uint16_t right_ctrl = Mods::ctrl | Mods::ctrl_side;

// A release carries no text but keeps the key and modifiers, so its binding hash can match that of
// the press.
KeyEvent released(KeyEvent event) {
  event.text = {};
  return with(event, KeyAction::release);
}

// Takes the bytes out of the mailbox: a second call sees only what was written since the first.
std::string written(TestSurface& s) { return testing::drainWrites(s.surface->io_mailbox); }

std::size_t raised(const TestSurface& s, nimbrel_action_tag_e tag) { return s.runtime.actionsTagged(tag).size(); }

std::vector<nimbrel_action_mouse_shape_e> shapes(const TestSurface& s) {
  std::vector<nimbrel_action_mouse_shape_e> shown;
  for (const auto& action : s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_SHAPE)) {
    shown.push_back(nimbrel_action_mouse_shape_e(action.action.action.mouse_shape));
  }
  return shown;
}

// The cases ask only whether a selection is still there, not what it covers.
void selectHello(TestSurface& s) {
  s.feed("hello world");
  ASSERT_TRUE(s.surface->setSelection(terminal::Selection::untracked(s.at(0, 0), s.at(4, 0), false)));
}

// On a surface of 20 by 5, twelve lines push the first ones into history, and the viewport then
// moves to the top. The assertion makes sure that it really left the active area; otherwise the
// atBottom checks would pass with no scrolling at all.
void scrolledBack(TestSurface& s) {
  for (int i = 0; i < 12; ++i) s.feed("line " + std::to_string(i) + "\r\n");
  s.screen().scroll(terminal::scroll::Top{});
  ASSERT_NE(s.screen().pages.viewport, terminal::PageList::Viewport::active);
}

bool atBottom(TestSurface& s) { return s.screen().pages.viewport == terminal::PageList::Viewport::active; }

// One key and the effect that keyCallback must return for it. A case's steps share one surface, so
// later steps meet the state left by earlier ones.
struct Step {
  KeyEvent event;
  Effect effect;
};

// A row of the table. Setup runs before the first step, and its bytes and actions are thrown away;
// check runs after the last, once the bytes have been compared. Both may be null.
struct Case {
  const char* name;
  std::vector<std::string_view> arguments;
  std::vector<Step> steps;
  std::string written;  // by all the steps, in order
  void (*setup)(TestSurface&) = nullptr;
  void (*check)(TestSurface&) = nullptr;
};

const KeyEvent ctrl_a = press(Key::key_a, "a", ctrl);
const KeyEvent ctrl_c_right = press(Key::key_c, "c", right_ctrl);
const KeyEvent ctrl_c_left = press(Key::key_c, "c", ctrl);
const KeyEvent shift_alone = press(Key::shift_left, "", Mods::shift);

// clang-format off
const std::vector<Case> cases = {
  {"a consumed press swallows its release, and a second one too", {"--keybind=ctrl+a=scroll_to_top"},
   {{ctrl_a, Effect::consumed}, {released(ctrl_a), Effect::consumed}, {released(ctrl_a), Effect::consumed}}, ""},
  {"an unconsumed binding runs and the key is still written", {"--keybind=unconsumed:ctrl+a=reload_config"},
   {{ctrl_a, Effect::consumed}}, "\x01", nullptr,
   [](TestSurface& s) { EXPECT_EQ(raised(s, NIMBREL_ACTION_RELOAD_CONFIG), 1u); }},
  {"a performable binding that cannot be performed flushes the sequence and is written",
   {"--keybind=ctrl+b>performable:c=copy_to_clipboard"},
   {{press(Key::key_b, "b", ctrl), Effect::consumed}, {press(Key::key_c, "c"), Effect::consumed}}, "\x02" "c", nullptr,
   [](TestSurface& s) { EXPECT_EQ(s.surface->pending_sequence, nullptr); }},
  {"shift during a sequence changes nothing; an unbound key flushes it", {"--keybind=ctrl+a>n=new_window"},
   {{ctrl_a, Effect::consumed}, {shift_alone, Effect::ignored}, {press(Key::key_x, "x"), Effect::consumed}},
   "\x01" "x", nullptr,
   [](TestSurface& s) {
     // The unbound x, not shift, ended the sequence: one end is raised, and the held \x01 is
     // written ahead of x.
     EXPECT_EQ(s.surface->pending_sequence, nullptr);
     EXPECT_EQ(raised(s, NIMBREL_ACTION_NEW_WINDOW), 0u);
     const auto sequence = s.runtime.actionsTagged(NIMBREL_ACTION_KEY_SEQUENCE);
     ASSERT_EQ(sequence.size(), 2u) << "begun with ctrl+a, ended by x";
     EXPECT_TRUE(sequence[0].action.action.key_sequence.active);
     EXPECT_FALSE(sequence[1].action.action.key_sequence.active);
   }},
  {"the sequence's own continuation runs and drops the held bytes", {"--keybind=ctrl+a>n=new_window"},
   {{ctrl_a, Effect::consumed}, {press(Key::key_n, "n"), Effect::consumed}}, "", nullptr,
   [](TestSurface& s) { EXPECT_EQ(raised(s, NIMBREL_ACTION_NEW_WINDOW), 1u); }},
  {"catch_all bound to ignore drops a sequence's held bytes", {"--keybind=ctrl+a>n=new_window", "--keybind=catch_all=ignore"},
   {{ctrl_a, Effect::consumed}, {press(Key::key_x, "x"), Effect::ignored}}, "", nullptr,
   [](TestSurface& s) { EXPECT_EQ(s.surface->pending_sequence, nullptr); }},
  {"ignore leaves the key to the application", {"--keybind=ctrl+a=ignore"},
   {{ctrl_a, Effect::ignored}}, ""},
  {"ctrl remapped to super: right ctrl+c is super+c", {"--key-remap=ctrl=super", "--keybind=super+c=text:S"},
   {{ctrl_c_right, Effect::consumed}, {ctrl_c_left, Effect::consumed}}, "SS"},
  {"ctrl remapped to super: unbound, super+c sends nothing", {"--key-remap=ctrl=super"},
   {{ctrl_c_right, Effect::ignored}}, ""},
  {"left ctrl remapped only: right ctrl stays ctrl", {"--key-remap=left_ctrl=super", "--keybind=super+c=text:S"},
   {{ctrl_c_right, Effect::consumed}, {ctrl_c_left, Effect::consumed}}, "\x03" "S"},
  {"one remap at most: ctrl becomes super, not then alt",
   {"--key-remap=ctrl=super", "--key-remap=super=alt", "--keybind=super+c=text:S", "--keybind=alt+c=text:A"},
   {{ctrl_c_right, Effect::consumed}}, "S"},
  {"a locked keyboard takes every key and writes nothing", {"--vt-kam-allowed=true"},
   {{press(Key::key_a, "a"), Effect::consumed}, {ctrl_a, Effect::consumed}}, "",
   [](TestSurface& s) { s.feed("\x1b[2h"); }},
  {"a program cannot lock the keyboard unless allowed", {},
   {{press(Key::key_a, "a"), Effect::consumed}}, "a",
   [](TestSurface& s) { s.feed("\x1b[2h"); }},
  {"escape clears the selection even when typing does not", {"--selection-clear-on-typing=false"},
   {{press(Key::escape), Effect::consumed}}, "\x1b", selectHello,
   [](TestSurface& s) { EXPECT_FALSE(s.screen().selection()); }},
  {"typing keeps the selection when told to", {"--selection-clear-on-typing=false"},
   {{press(Key::key_a, "a"), Effect::consumed}}, "a", selectHello,
   [](TestSurface& s) { EXPECT_TRUE(s.screen().selection()); }},
  {"typing clears the selection and scrolls to the bottom", {},
   {{press(Key::key_a, "a"), Effect::consumed}}, "a",
   [](TestSurface& s) { scrolledBack(s); selectHello(s); },
   [](TestSurface& s) { EXPECT_FALSE(s.screen().selection()); EXPECT_TRUE(atBottom(s)); }},
  {"pressing only shift neither clears nor scrolls", {},
   {{shift_alone, Effect::ignored}}, "",
   [](TestSurface& s) { scrolledBack(s); selectHello(s); },
   [](TestSurface& s) { EXPECT_TRUE(s.screen().selection()); EXPECT_FALSE(atBottom(s)); }},
  {"any key on a surface whose child exited closes it", {},
   {{press(Key::key_a, "a"), Effect::closed}}, "",
   [](TestSurface& s) { s.surface->child_exited = true; },
   [](TestSurface& s) { EXPECT_EQ(s.runtime.close_requests.size(), 1u); }},
  {"a read-only surface scrolls and clears on typing but writes nothing", {},
   {{press(Key::key_a, "a"), Effect::consumed}}, "",
   [](TestSurface& s) { scrolledBack(s); selectHello(s); s.surface->readonly = true; },
   [](TestSurface& s) { EXPECT_FALSE(s.screen().selection()); EXPECT_TRUE(atBottom(s)); }},
  {"typing hides the pointer once", {"--mouse-hide-while-typing=true"},
   {{press(Key::key_a, "a"), Effect::consumed}, {press(Key::key_b, "b"), Effect::consumed}}, "ab", nullptr,
   [](TestSurface& s) {
     EXPECT_EQ(raised(s, NIMBREL_ACTION_MOUSE_VISIBILITY), 1u);
     EXPECT_TRUE(s.surface->mouse.hidden);
   }},
  {"shift shows the text pointer and alt the crosshair", {},
   {{shift_alone, Effect::ignored}, {press(Key::alt_left, "", Mods::alt), Effect::ignored},
    {press(Key::control_left, "", Mods::ctrl), Effect::ignored}}, "", nullptr,
   [](TestSurface& s) {
     // Three presses but two shapes: ctrl alone, coming after alt, raises none. The modifier
     // presses are ignored as keys and still change the pointer, because sendKey updates it before
     // it encodes.
     EXPECT_EQ(shapes(s), (std::vector{NIMBREL_MOUSE_SHAPE_TEXT, NIMBREL_MOUSE_SHAPE_CROSSHAIR}));
   }},
  {"while a program reports the mouse, alt shows the default pointer", {},
   {{press(Key::alt_left, "", Mods::alt), Effect::ignored}}, "",
   [](TestSurface& s) { s.feed("\x1b[?1000h"); },
   [](TestSurface& s) {
     // The modifier change first restores the program's pointer.
     EXPECT_EQ(shapes(s), (std::vector{NIMBREL_MOUSE_SHAPE_TEXT, NIMBREL_MOUSE_SHAPE_DEFAULT}));
   }},
  {"a key a binding does not know goes to the child", {"--keybind=ctrl+b=new_tab"},
   {{press(Key::arrow_up), Effect::consumed}, {released(press(Key::arrow_up)), Effect::ignored}}, "\x1b[A"},
};
// clang-format on

TEST(KeyCallback, EachKeyRunsItsBindingOrReachesTheChild) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a surface of its own, so no selection, sequence or pressed key carries over.
    TestSurface s(20, 5, c.arguments);
    if (c.setup != nullptr) c.setup(s);
    // Discards the bytes that the setup caused, as the next line does with its actions, so the
    // expectations cover the steps alone.
    written(s);
    s.runtime.actions.clear();
    for (const Step& step : c.steps) {
      const Result<Effect> effect = s.surface->keyCallback(step.event);
      ASSERT_TRUE(effect) << errorName(effect.error());
      EXPECT_EQ(*effect, step.effect) << "step " << (&step - c.steps.data());
    }
    EXPECT_EQ(input::testing::readable(written(s)), input::testing::readable(c.written));
    if (c.check != nullptr) c.check(s);
    // The crash context lasts for one key: it must be gone after any effect, be it consumed,
    // ignored or closed.
    EXPECT_FALSE(crash::threadContext().present);
  }
}

// The application frees a surface as soon as it is asked to close it.
void freeOnClose(TestSurface& s, const void** context_seen) {
  // The callback keeps a reference to s and the pointer context_seen, so what they refer to must
  // outlive it. The context is read before the surface goes, then the core is told to delete the
  // surface while it is still alive, and only then is its memory freed.
  s.runtime.on_close_surface = [&s, context_seen] {
    *context_seen = crash::threadContext().size;
    s.surface->app.core.deleteSurface(s.surface->app, *s.surface);
    s.surface.reset();
  };
}

// The surface is freed inside the key that closes it: by a single binding, by the first of a
// chain, and by an all: binding, which goes through performAllAction instead of the loop.
// keyCallback must then return closed without reading the surface again.
TEST(KeyCallback, ABindingThatClosesTheSurfaceTouchesNothingAfterwards) {
  // A chain's actions after the close would run on a freed surface.
  for (const std::vector<std::string_view>& bindings :
       {std::vector<std::string_view>{"--keybind=ctrl+w=close_surface"},
        std::vector<std::string_view>{"--keybind=ctrl+w=close_surface", "--keybind=chain=new_tab"},
        std::vector<std::string_view>{"--keybind=all:ctrl+w=close_surface"}}) {
    SCOPED_TRACE(bindings.back());
    TestSurface s(20, 5, bindings);
    struct : termio::InspectorLink {
      void recordByte(const terminal::Terminal&, std::uint8_t) noexcept override {}
      Result<void> recordKeyEvent(termio::KeyEventRecord) noexcept override {
        ++records;
        return {};
      }
      int records = 0;
    } inspector;
    s.surface->inspector = &inspector;
    // Taken while the surface exists; afterwards the address is only compared, not read through.
    const void* surface_size = &s.surface->crash_size;
    const void* context_seen = nullptr;
    freeOnClose(s, &context_seen);

    const Result<Effect> effect = s.surface->keyCallback(press(Key::key_w, "w", ctrl));
    ASSERT_TRUE(effect);
    EXPECT_EQ(*effect, Effect::closed);
    EXPECT_EQ(s.surface, nullptr);
    EXPECT_EQ(s.runtime.close_requests.size(), 1u);
    EXPECT_EQ(s.runtime.actionsTagged(NIMBREL_ACTION_NEW_TAB).size(), 0u);
    EXPECT_EQ(inspector.records, 0);
    EXPECT_EQ(context_seen, surface_size) << "the key's surface is named while it is handled";
    EXPECT_FALSE(crash::threadContext().present);
  }
}

// Keeps what the surface hands it.
struct RecordingInspector final : termio::InspectorLink {
  void recordByte(const terminal::Terminal&, std::uint8_t) noexcept override {}
  Result<void> recordKeyEvent(termio::KeyEventRecord record) noexcept override {
    records.push_back(std::move(record));
    return {};
  }
  std::vector<termio::KeyEventRecord> records;
};

// One key of each kind: ctrl+a is taken by its binding and recorded with actions and no bytes,
// while x finds no binding and is recorded with its bytes and no actions.
TEST(KeyCallback, TheInspectorSeesEachKeyWithItsActionsOrItsBytes) {
  TestSurface s(20, 5, {"--keybind=ctrl+a=scroll_to_top"});
  RecordingInspector inspector;
  s.surface->inspector = &inspector;
  ASSERT_TRUE(s.surface->keyCallback(ctrl_a));
  ASSERT_TRUE(s.surface->keyCallback(press(Key::key_x, "x")));
  written(s);

  ASSERT_EQ(inspector.records.size(), 2u);
  EXPECT_EQ(inspector.records[0].event().text, "a");
  ASSERT_EQ(inspector.records[0].actions().size(), 1u);
  EXPECT_EQ(inspector.records[0].actions()[0].tag(), input::Binding::ActionTag::scroll_to_top);
  EXPECT_FALSE(inspector.records[0].pty_bytes);
  EXPECT_TRUE(inspector.records[1].actions().empty());
  ASSERT_TRUE(inspector.records[1].pty_bytes);
  EXPECT_EQ(inspector.records[1].pty_bytes->view(), "x");
}

// The record is created before the key is handled, so the failed allocation must stop the key: an
// error, no bytes, no record and no crash context left behind.
TEST(KeyCallback, AKeyWhoseTextCannotBeRecordedFailsAndClearsTheCrashContext) {
  nimbrel::testing::SwitchedAllocator allocator;
  {
    TestSurface s(20, 5, {}, allocator);
    RecordingInspector inspector;
    s.surface->inspector = &inspector;
    // Fails for the length of the call only; the surface is built and its mailbox drained with a
    // working allocator.
    allocator.failing = true;
    const Result<Effect> effect = s.surface->keyCallback(press(Key::key_x, "x"));
    allocator.failing = false;
    ASSERT_FALSE(effect);
    EXPECT_EQ(effect.error(), Error::OutOfMemory);
    EXPECT_FALSE(crash::threadContext().present);
    EXPECT_EQ(written(s), "") << "the key is not processed";
    EXPECT_TRUE(inspector.records.empty());
  }
}

TEST(KeyCallback, AReleaseIsWrittenOnceTheBindingOfItsKeyWasReloadedAway) {
  TestSurface s(20, 5, {"--keybind=ctrl+a=scroll_to_top"});
  s.feed("\x1b[>2u");  // the program reads releases
  ASSERT_EQ(*s.surface->keyCallback(ctrl_a), Effect::consumed);
  ASSERT_EQ(*s.surface->keyCallback(released(ctrl_a)), Effect::consumed);
  EXPECT_EQ(written(s), "");

  // Bindings are looked up in app.config for each press, so the swap takes effect at once.
  // last_trigger still holds ctrl+a at this point; the unbound press resets it in sendKey, and so
  // the next release is written instead of swallowed.
  s.surface->app.config = nimbrel::testing::configFromArgs({});
  ASSERT_EQ(*s.surface->keyCallback(ctrl_a), Effect::consumed);
  ASSERT_EQ(*s.surface->keyCallback(released(ctrl_a)), Effect::consumed);
  // In both sequences 97 is the code of a and 5 is one plus 4 for ctrl; the :3 marks the second as
  // the release.
  EXPECT_EQ(input::testing::readable(written(s)), input::testing::readable("\x1b[97;5u\x1b[97;5:3u"));
}

// The steps run in order on one surface, each from the state the last one left. shift+a stores a;
// releasing a with shift down keeps shift under an unidentified key; an unidentified release
// without modifiers clears it.
TEST(KeyCallback, PressedKeyFollowsPressesAndReleasesForFocusLoss) {
  TestSurface s(20, 5);
  const KeyEvent shift_a = press(Key::key_a, "A", Mods::shift);
  const struct {
    KeyEvent event;
    std::optional<Key> pressed;  // none: no key is held
    const char* reason;
  } steps[] = {
      {shift_a, Key::key_a, "a press is stored"},
      {released(press(Key::key_b, "", Mods::shift)), Key::key_a, "the release of another key changes nothing"},
      {released(shift_a), Key::unidentified, "released with shift still held: the modifiers stay"},
      {released(press(Key::shift_left)), Key::unidentified, "a known key's release is another key's"},
      {released(press(Key::unidentified)), std::nullopt, "released with nothing held"},
      {press(Key::unidentified, "x", ctrl), Key::unidentified, "an unknown key with modifiers is kept as unknown"},
      {press(Key::unidentified, "x"), std::nullopt, "an unknown key without modifiers clears it"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.reason);
    ASSERT_TRUE(s.surface->keyCallback(step.event));
    ASSERT_EQ(s.surface->pressed_key.has_value(), step.pressed.has_value());
    if (step.pressed) {
      EXPECT_EQ(s.surface->pressed_key->key, *step.pressed);
      // The text of the press, such as A, is not kept with the stored key.
      EXPECT_TRUE(s.surface->pressed_key->text.empty());
    }
  }
  written(s);
}

}  // namespace
}  // namespace nimbrel::surface
