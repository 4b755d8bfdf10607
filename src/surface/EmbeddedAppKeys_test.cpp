/*
 * Follows a key from the application's C record to its effect on the app and its surfaces. The
 * first tests check the conversion into the core's event, including values at the edge of their
 * range. A table then sends keys to an app with two surfaces and compares the answer, the actions
 * raised and the bytes queued for the terminals. The last test closes surfaces while a global
 * binding is still being performed on them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

constexpr std::uint32_t ctrl = input::Mods::ctrl;
// XKB keycodes: evdev + 8.
constexpr std::uint32_t xkb_q = 16 + 8;
constexpr std::uint32_t xkb_t = 20 + 8;
constexpr std::uint32_t xkb_w = 17 + 8;
constexpr std::uint32_t xkb_n = 49 + 8;
// Below the offset of 8, so it corresponds to no evdev code and the key comes out unidentified.
constexpr std::uint32_t unknown_keycode = 0;

// The unshifted code point stays 0, so a binding can match such a record only by its key code or
// its text.
nimbrel_input_key_s key(std::uint32_t keycode, const char* text, std::uint32_t mods,
                        nimbrel_input_action_e action = NIMBREL_KEY_PRESS) {
  return {.action = action, .mods = std::int32_t(mods), .consumed_mods = 0, .keycode = keycode, .text = text,
          .unshifted_codepoint = 0, .composing = false};
}

// Empties the surface's mailbox and returns the bytes of its small writes in order; other messages
// are dropped. Because it drains the queue, a second call sees only what was queued since.
std::string writtenTo(TestSurface& s) {
  std::string bytes;
  while (const std::optional<termio::IoMessage> message = s.surface->io_mailbox.pop()) {
    if (message->tag() == termio::IoMessage::Tag::write_small) {
      bytes.append(reinterpret_cast<const char*>(message->write_small.data.data()), message->write_small.len);
    }
    // Comes after the bytes are copied out, and runs for every message taken, since a popped
    // message is the caller's to release.
    termio::dispose(*message);
  }
  return bytes;
}

// One key press against one set of bindings, which the app and both surfaces share.
struct Case {
  const char* name;
  std::vector<std::string_view> bindings;
  bool focused;
  nimbrel_input_key_s key;
  // Whether the app consumed the key. It can be false while is_binding is true: an unfocused app
  // leaves ctrl+q alone although it is bound.
  bool used;
  bool is_binding;
  std::vector<nimbrel_action_tag_e> raised;  // in order
  std::string written;                       // to each surface
};

// clang-format off
const std::vector<Case> cases = {
  {"a binding that is not global waits for focus", {"--keybind=ctrl+q=quit"}, false,
   key(xkb_q, "q", ctrl), false, true, {}, ""},
  {"an app binding runs while focused", {"--keybind=ctrl+q=quit"}, true,
   key(xkb_q, "q", ctrl), true, true, {NIMBREL_ACTION_QUIT}, ""},
  {"a global binding runs on every surface, focused or not", {"--keybind=global:ctrl+t=text:G"}, false,
   key(xkb_t, "t", ctrl), true, true, {}, "G"},
  {"a surface action among app actions leaves the key to the surface",
   {"--keybind=ctrl+n=new_window", "--keybind=chain=copy_to_clipboard"}, true,
   key(xkb_n, "n", ctrl), false, true, {}, ""},
  {"a release is never used nor a binding", {"--keybind=global:ctrl+t=text:G"}, true,
   key(xkb_t, "t", ctrl, NIMBREL_KEY_RELEASE), false, false, {}, ""},
  {"an unknown key code still matches by its text", {"--keybind=ctrl+q=quit"}, true,
   key(unknown_keycode, "q", ctrl), true, true, {NIMBREL_ACTION_QUIT}, ""},
  {"a sequence's first key is the surface's", {"--keybind=ctrl+q>x=quit"}, true,
   key(xkb_q, "q", ctrl), false, true, {}, ""},
  {"an unbound key", {"--keybind=ctrl+q=quit"}, true,
   key(xkb_w, "w", ctrl), false, false, {}, ""},
};
// clang-format on

TEST(AppKeys, TheKeyRecordBecomesTheCoreEvent) {
  // The modifiers carry extra bits above the low 16. The conversion narrows them to 16 bits, so
  // 0x7FFF0000 disappears and ctrl with its side bit remains.
  const nimbrel_input_key_s full = {.action = NIMBREL_KEY_REPEAT, .mods = std::int32_t(0x7FFF0000 | ctrl | input::Mods::ctrl_side),
                                    .consumed_mods = input::Mods::shift, .keycode = xkb_q, .text = "Q",
                                    .unshifted_codepoint = 'q', .composing = true};
  const input::KeyEvent event = keyEventOf(full);
  EXPECT_EQ(event.text, "Q");
  EXPECT_EQ(event.action, input::KeyAction::repeat);
  EXPECT_EQ(event.key, input::Key::key_q);
  EXPECT_EQ(event.unshifted_codepoint, std::uint32_t('q'));
  EXPECT_EQ(event.mods.bits, ctrl | input::Mods::ctrl_side) << "the low 16 bits alone";
  EXPECT_EQ(event.consumed_mods.bits, input::Mods::shift);
  EXPECT_TRUE(event.composing);
}

// Pins the limits of the conversion. An unshifted code point of 0x1FFFFF is kept while 0x200000
// becomes 0. Key codes are the evdev code plus 8, so 9 is evdev 1, escape, and 36 is evdev 28,
// enter; 7 lies below the offset and names no key.
TEST(AppKeys, KeyRecordEdges) {
  struct Edge {
    const char* name;
    nimbrel_input_key_s key;
    std::string_view text;
    input::Key physical;
    std::uint32_t unshifted;
  };
  // Starts from the plain record without modifiers and sets the one field that helper leaves at 0.
  const auto with = [](std::uint32_t keycode, const char* text, std::uint32_t unshifted) {
    nimbrel_input_key_s record = key(keycode, text, 0);
    record.unshifted_codepoint = unshifted;
    return record;
  };
  // clang-format off
  const std::vector<Edge> edges = {
    {"no text", with(xkb_q, nullptr, 0), "", input::Key::key_q, 0},
    {"empty text", with(xkb_q, "", 0), "", input::Key::key_q, 0},
    {"the last code point", with(xkb_q, "q", 0x1FFFFF), "q", input::Key::key_q, 0x1FFFFF},
    {"past the code points", with(xkb_q, "q", 0x200000), "q", input::Key::key_q, 0},
    {"far past them", with(xkb_q, "q", 0xFFFFFFFF), "q", input::Key::key_q, 0},
    {"a code no key has", with(unknown_keycode, "q", 'q'), "q", input::Key::unidentified, 'q'},
    {"below the XKB codes", with(7, "", 0), "", input::Key::unidentified, 0},
    {"the code of keys without one", with(0xFFFF + 8, "", 0), "", input::Key::unidentified, 0},
    {"escape", with(9, "\x1b", 0), "\x1b", input::Key::escape, 0},
    {"enter", with(36, "\r", 0), "\r", input::Key::enter, 0},
    {"the right shift", with(62, "", 0), "", input::Key::shift_right, 0},
    {"keypad enter", with(104, "\r", 0), "\r", input::Key::numpad_enter, 0},
  };
  // clang-format on
  for (const Edge& edge : edges) {
    SCOPED_TRACE(edge.name);
    const input::KeyEvent event = keyEventOf(edge.key);
    EXPECT_EQ(event.text, edge.text);
    EXPECT_EQ(event.key, edge.physical);
    EXPECT_EQ(event.unshifted_codepoint, edge.unshifted);
  }
}

TEST(AppKeys, TheAppTakesGlobalKeysAndItsOwnActionsOnly) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp app(c.bindings);
    TestSurface first(app, 20, 5, c.bindings);
    TestSurface second(app, 20, 5, c.bindings);
    // Set directly, since focus decides only for bindings that are not global; the global case
    // runs with it false and must still be used.
    app.app->core.focused = c.focused;

    // Asked before the key is sent: the question only looks the binding up, so it adds nothing to
    // the actions and writes compared below.
    EXPECT_EQ(nimbrel_app_key_is_binding(app.app->handle(), c.key), c.is_binding);
    EXPECT_EQ(nimbrel_app_key(app.app->handle(), c.key), c.used);
    std::vector<nimbrel_action_tag_e> raised;
    for (const nimbrel::testing::RecordedAction& action : app.runtime.actions) raised.push_back(nimbrel_action_tag_e(action.action.tag));
    EXPECT_EQ(raised, c.raised);
    // Text from a global binding must reach both surfaces, and in the other cases neither may
    // receive anything.
    EXPECT_EQ(writtenTo(first), c.written);
    EXPECT_EQ(writtenTo(second), c.written);
  }
}

// The walk goes over a copy of the surface list taken before the first close and skips entries the
// app no longer holds. Three surfaces must therefore give exactly three requests, with none missed
// or asked twice, even though the list changes after each one.
TEST(AppKeys, AGlobalCloseClosesEverySurfaceOnceAsEachIsFreed) {
  const std::vector<std::string_view> bindings = {"--keybind=global:ctrl+w=close_surface"};
  TestApp app(bindings);
  std::deque<std::unique_ptr<TestSurface>> surfaces;
  for (int i = 0; i < 3; ++i) surfaces.push_back(std::make_unique<TestSurface>(app, 20, 5, bindings));
  // The application frees each surface as it is asked to close it, and the
  // app lists the others in a new order.
  app.runtime.on_close_surface = [&] {
    // The hook is not told which surface is closing and takes the front one, so it relies on
    // requests arriving in creation order.
    CoreSurface& closing = *surfaces.front()->surface;
    // The app must drop the surface from its list before pop_front frees it, because the reference
    // points into the object being freed.
    app.app->core.deleteSurface(*app.app, closing);
    surfaces.pop_front();
  };

  EXPECT_TRUE(nimbrel_app_key(app.app->handle(), key(xkb_w, "w", ctrl)));
  EXPECT_EQ(app.runtime.close_requests.size(), 3u);
  EXPECT_TRUE(surfaces.empty());
}

}  // namespace
}  // namespace nimbrel::surface
