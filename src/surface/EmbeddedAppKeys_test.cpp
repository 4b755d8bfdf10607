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
constexpr std::uint32_t unknown_keycode = 0;

nimbrel_input_key_s key(std::uint32_t keycode, const char* text, std::uint32_t mods,
                        nimbrel_input_action_e action = NIMBREL_KEY_PRESS) {
  return {.action = action, .mods = std::int32_t(mods), .consumed_mods = 0, .keycode = keycode, .text = text,
          .unshifted_codepoint = 0, .composing = false};
}

std::string writtenTo(TestSurface& s) {
  std::string bytes;
  while (const std::optional<termio::IoMessage> message = s.surface->io_mailbox.pop()) {
    if (message->tag() == termio::IoMessage::Tag::write_small) {
      bytes.append(reinterpret_cast<const char*>(message->write_small.data.data()), message->write_small.len);
    }
    termio::dispose(*message);
  }
  return bytes;
}

struct Case {
  const char* name;
  std::vector<std::string_view> bindings;
  bool focused;
  nimbrel_input_key_s key;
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

TEST(AppKeys, TheAppTakesGlobalKeysAndItsOwnActionsOnly) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp app(c.bindings);
    TestSurface first(app, 20, 5, c.bindings);
    TestSurface second(app, 20, 5, c.bindings);
    app.app->core.focused = c.focused;

    EXPECT_EQ(nimbrel_app_key_is_binding(app.app->handle(), c.key), c.is_binding);
    EXPECT_EQ(nimbrel_app_key(app.app->handle(), c.key), c.used);
    std::vector<nimbrel_action_tag_e> raised;
    for (const nimbrel::testing::RecordedAction& action : app.runtime.actions) raised.push_back(nimbrel_action_tag_e(action.action.tag));
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(writtenTo(first), c.written);
    EXPECT_EQ(writtenTo(second), c.written);
  }
}

TEST(AppKeys, AGlobalCloseClosesEverySurfaceOnceAsEachIsFreed) {
  const std::vector<std::string_view> bindings = {"--keybind=global:ctrl+w=close_surface"};
  TestApp app(bindings);
  std::deque<std::unique_ptr<TestSurface>> surfaces;
  for (int i = 0; i < 3; ++i) surfaces.push_back(std::make_unique<TestSurface>(app, 20, 5, bindings));
  // The application frees each surface as it is asked to close it, and the
  // app lists the others in a new order.
  app.runtime.on_close_surface = [&] {
    CoreSurface& closing = *surfaces.front()->surface;
    app.app->core.deleteSurface(*app.app, closing);
    surfaces.pop_front();
  };

  EXPECT_TRUE(nimbrel_app_key(app.app->handle(), key(xkb_w, "w", ctrl)));
  EXPECT_EQ(app.runtime.close_requests.size(), 3u);
  EXPECT_TRUE(surfaces.empty());
}

}  // namespace
}  // namespace nimbrel::surface
