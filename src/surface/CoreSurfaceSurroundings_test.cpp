/*
 * Calls the surface's focus, visibility, display and colour scheme callbacks directly and checks
 * what each sets off: messages left in the io and renderer mailboxes, actions the test runtime
 * recorded, and key events. Focus loss takes the longest path: focusCallback has releaseHeldKeys
 * send releases back through keyCallback, where a KeyLog attached as the inspector notes them.
 * Mailboxes keep their messages until popped, while the runtime's list of actions keeps growing,
 * so later counts depend on what was drained before. The last test checks the conversion of
 * padding from points to pixels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>

#include <tuple>
#include <vector>

#include "input/TestKeys.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using input::Key;
using input::KeyAction;
using input::Mods;
using input::testing::press;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using IoTag = termio::IoMessage::Tag;

using Delivered = std::tuple<Key, KeyAction, std::uint16_t>;

// The key events the surface handled, as an inspector sees them.
struct KeyLog final : termio::InspectorLink {
  void recordByte(const terminal::Terminal&, std::uint8_t) noexcept override {}
  // Copies out the three values the tests compare, so no entry depends on the record after the
  // call.
  Result<void> recordKeyEvent(termio::KeyEventRecord record) noexcept override {
    const input::KeyEvent& event = record.event();
    events.emplace_back(event.key, event.action, event.mods.bits);
    return {};
  }
  std::vector<Delivered> events;
};

// The io messages queued so far, taken off the mailbox.
std::vector<termio::IoMessage> queued(TestSurface& s) {
  std::vector<termio::IoMessage> messages;
  while (const std::optional<termio::IoMessage> message = s.surface->io_mailbox.pop()) {
    messages.push_back(*message);
    // Runs after the message is stored in the result, so callers should read only tags and plain
    // values such as focused or scheme, not data a message points to.
    termio::dispose(*message);
  }
  return messages;
}

// The side bit marks the right key; Mods::shift without it means the left one.
constexpr std::uint16_t right_shift = Mods::shift | Mods::shift_side;

// A modifier's release carries only what is still held after it: with ctrl and alt down, both ctrl
// keys go up with alt set, then both alt keys with 0. The held key goes first with its modifiers
// unchanged and is skipped in the modifier loop, so left shift alone gives left, then right, and
// not left twice.
TEST(FocusLoss, ReleasesTheHeldKeyThenEachHeldModifierRightSideFirst) {
  struct Case {
    const char* name;
    std::vector<input::KeyEvent> presses;
    std::vector<Delivered> releases;
  };
  const Case cases[] = {
      {"right shift, then A",
       {press(Key::shift_right, "", right_shift), press(Key::key_a, "A", right_shift)},
       {{Key::key_a, KeyAction::release, right_shift},
        {Key::shift_right, KeyAction::release, 0},
        {Key::shift_left, KeyAction::release, 0}}},
      {"left shift alone",
       {press(Key::shift_left, "", Mods::shift)},
       {{Key::shift_left, KeyAction::release, Mods::shift}, {Key::shift_right, KeyAction::release, 0}}},
      {"ctrl and alt, then x",
       {press(Key::key_x, "x", Mods::ctrl | Mods::alt)},
       {{Key::key_x, KeyAction::release, Mods::ctrl | Mods::alt},
        {Key::control_right, KeyAction::release, Mods::alt},
        {Key::control_left, KeyAction::release, Mods::alt},
        {Key::alt_right, KeyAction::release, 0},
        {Key::alt_left, KeyAction::release, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSurface s(20, 5);
    KeyLog log;
    s.surface->inspector = &log;
    for (const input::KeyEvent& event : c.presses) ASSERT_TRUE(s.surface->keyCallback(event));
    // The presses were logged too; only the releases are to be compared.
    log.events.clear();

    ASSERT_TRUE(s.surface->focusCallback(false));
    EXPECT_THAT(log.events, ElementsAreArray(c.releases));
    EXPECT_FALSE(s.surface->pressed_key.has_value());

    // Focus has to come back first: a second loss in a row would return early as no change and
    // prove nothing about pressed_key.
    log.events.clear();
    ASSERT_TRUE(s.surface->focusCallback(true));
    ASSERT_TRUE(s.surface->focusCallback(false));
    EXPECT_TRUE(log.events.empty()) << "what was released once is not released again";
  }
}

TEST(FocusLoss, AnUnidentifiedHeldKeyReleasesOnlyItsModifiers) {
  TestSurface s(20, 5);
  KeyLog log;
  s.surface->inspector = &log;
  // Set directly, so the test does not depend on how keyCallback treats a press without a known
  // key. The key itself gets no release, and since it matches neither super key, both are
  // released.
  s.surface->pressed_key = press(Key::unidentified, "", Mods::super);
  ASSERT_TRUE(s.surface->focusCallback(false));
  EXPECT_THAT(log.events, ElementsAre(Delivered{Key::meta_right, KeyAction::release, 0},
                                      Delivered{Key::meta_left, KeyAction::release, 0}));
}

TEST(Focus, IsStoredAndReachesTheTerminalThePointerAndTheIoThreadOnlyWhenItChanges) {
  TestSurface s(20, 5);
  s.surface->mouse.hidden = true;
  // The surface starts out focused, so this call changes nothing: it names the surface as the
  // app's focused one, then returns before the pointer, the terminal and the mailbox are touched.
  ASSERT_TRUE(s.surface->focusCallback(true));
  EXPECT_EQ(s.surface->app.core.focused_surface, s.surface.get()) << "focus makes it the app's, changed or not";
  EXPECT_TRUE(queued(s).empty());
  EXPECT_TRUE(s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_VISIBILITY).empty());

  ASSERT_TRUE(s.surface->focusCallback(false));
  EXPECT_FALSE(s.surface->focused);
  EXPECT_FALSE(s.surface->terminal.flags.focused);
  EXPECT_FALSE(s.surface->mouse.hidden);
  const auto shown = s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_VISIBILITY);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].action.action.mouse_visibility, NIMBREL_MOUSE_VISIBLE);
  const std::vector<termio::IoMessage> messages = queued(s);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].tag(), IoTag::focused);
  EXPECT_FALSE(messages[0].focused.focused);
}

TEST(Focus, AnUnlistedSurfaceDoesNotBecomeTheAppsFocusedOne) {
  TestSurface s(20, 5);
  // Takes the surface off the app's list while the object lives on. focusCallback looks for itself
  // in that list before it sets focused_surface.
  s.surface->app.core.deleteSurface(s.surface->app, *s.surface);
  // Without this the next call would be no change and return before it sets the terminal's flag.
  s.surface->focused = false;
  ASSERT_TRUE(s.surface->focusCallback(true));
  EXPECT_EQ(s.surface->app.core.focused_surface, nullptr);
  EXPECT_TRUE(s.surface->terminal.flags.focused);
}

TEST(ColorScheme, AChangeReloadsSoftlyOnceAndHasTheIoThreadReportTheNewScheme) {
  TestSurface s(20, 5);
  s.surface->colorSchemeCallback(config::ConditionalTheme::dark);
  // The scheme is already stored as dark, so this call returns before it raises an action or
  // queues a message.
  s.surface->colorSchemeCallback(config::ConditionalTheme::dark);
  EXPECT_EQ(s.surface->conditional_state.theme, config::ConditionalTheme::dark);
  const auto reloads = s.runtime.actionsTagged(NIMBREL_ACTION_RELOAD_CONFIG);
  ASSERT_EQ(reloads.size(), 1u);
  EXPECT_TRUE(reloads[0].action.action.reload_config.soft);
  EXPECT_EQ(reloads[0].target, NIMBREL_TARGET_SURFACE);
  EXPECT_EQ(reloads[0].surface, s.handle());
  // Empties the mailbox, so the count after the switch to light is 1 again, while the reload
  // actions add up to 2.
  std::vector<termio::IoMessage> messages = queued(s);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].tag(), IoTag::color_scheme_report);
  EXPECT_FALSE(messages[0].color_scheme_report.force);
  EXPECT_EQ(messages[0].color_scheme_report.scheme, config::ConditionalTheme::dark);

  s.surface->colorSchemeCallback(config::ConditionalTheme::light);
  messages = queued(s);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].color_scheme_report.scheme, config::ConditionalTheme::light);
  EXPECT_EQ(s.runtime.actionsTagged(NIMBREL_ACTION_RELOAD_CONFIG).size(), 2u);
}

// Unlike focus and colour scheme, visibility is not compared with its last value: two equal calls
// push two messages.
TEST(Renderer, HearsOfVisibilityAndTheDisplayEveryTime) {
  TestSurface s(20, 5);
  renderer::Mailbox mailbox;
  s.surface->renderer_mailbox = &mailbox;
  ASSERT_TRUE(s.surface->occlusionCallback(false));
  ASSERT_TRUE(s.surface->occlusionCallback(false));
  s.surface->displayCallback(7);
  std::vector<std::pair<renderer::Message::Tag, std::uint32_t>> seen;
  while (const std::optional<renderer::Message> message = mailbox.pop()) {
    // The tag decides which member may be read: display_id for the display, flag for visibility,
    // where false becomes 0.
    const bool display = message->tag() == renderer::Message::Tag::macos_display_id;
    seen.emplace_back(message->tag(), display ? message->display_id.id : std::uint32_t(message->flag.value));
  }
  using Tag = renderer::Message::Tag;
  EXPECT_THAT(seen, ElementsAre(std::pair{Tag::visible, 0u}, std::pair{Tag::visible, 0u},
                                std::pair{Tag::macos_display_id, 7u}));
  // The mailbox was declared after the surface and is destroyed before it, so the surface must not
  // keep the pointer.
  s.surface->renderer_mailbox = nullptr;
}

// A modifier reaches every tab's pane; a hidden pane's renderer, parked
// until its view shows and then drawing the whole screen, is not woken.
TEST(Occlusion, AModifierWakesTheRendererOfAShownViewOnly) {
  for (const bool visible : {true, false}) {
    TestSurface s(20, 5);
    s.surface->renderer_wakeup = *platform::Async::init();
    ASSERT_TRUE(s.surface->occlusionCallback(visible));
    // occlusionCallback notifies the renderer itself; draining that leaves only a wakeup from the
    // key press for poll to find.
    s.surface->renderer_wakeup->drain();
    ASSERT_TRUE(s.surface->keyCallback(press(Key::alt_left, {}, Mods::alt)));
    pollfd woken{.fd = s.surface->renderer_wakeup->fd(), .events = POLLIN, .revents = 0};
    // With a timeout of 0, poll returns at once with the number of ready descriptors: 1 if the key
    // woke the renderer, 0 if not.
    EXPECT_EQ(poll(&woken, 1, 0), visible ? 1 : 0) << "visible " << visible;
    // The modifier is stored for a hidden view as well, so it is there when the view is drawn
    // again.
    EXPECT_EQ(s.surface->render_state.mouse.mods, Mods::alt) << "visible " << visible;
  }
}

// Fractions are cut, not rounded: 3 points at 2.5 are 7.5, so 7. Negative padding gives 0, and a
// product beyond 32 bits stops at 4294967295. The case of 10 at 1.3 is sensitive to precision:
// 1.3f lies just below 1.3, so a product taken in double and then cut would be 12.
TEST(Padding, PointsBecomeWholePixelsAtTheScale) {
  struct Case {
    float points;
    float scale;
    std::uint32_t pixels;
  };
  for (const Case c : {Case{2.5f, 2.0f, 5}, Case{10, 1.3f, 13}, Case{3, 2.5f, 7}, Case{0, 3, 0}, Case{-4, 1, 0},
                       Case{4e9f, 4, 4294967295u}}) {
    EXPECT_EQ(CoreSurface::paddingPixels(c.points, c.scale), c.pixels) << c.points << " at " << c.scale;
  }
}

}  // namespace
}  // namespace nimbrel::surface
