// A surface's inspector: one per surface with one Dear ImGui context, the
// core's record of it linked to the surface's threads while it is open, and
// all of it freed with it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <imgui.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "embed/InspectorHandle.h"
#include "embed/TestApp.h"
#include "embed/TestInspector.h"
#include "embed/TestSurface.h"
#include "font/EmbeddedFonts.h"
#include "platform/loop/Async.h"
#include "renderer/Message.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::embed {
namespace {

using nimbrel::testing::BareHandle;
using nimbrel::testing::ImguiBlocks;
using nimbrel::testing::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A bare surface whose renderer mailbox and wake-ups the test reads.
struct Watched {
  // Gives the bare surface a mailbox and a wake-up that the test itself drains, so each message
  // and wake-up stays there until a check takes it.
  Watched() {
    h.core().renderer_mailbox = &renderer;
    h.core().renderer_wakeup = *platform::Async::init();
  }
  // Members are destroyed in reverse order, so the mailbox goes before the surface. Clearing the
  // pointer first keeps the surface's own teardown from reaching a mailbox that no longer exists.
  ~Watched() { h.core().renderer_mailbox = nullptr; }

  // The renderer's wake-ups since the last call.
  std::uint64_t rendererWakeups() {
    std::uint64_t count = 0;
    // One read takes the pending count as eight bytes. Anything but a full read counts as no
    // wake-ups.
    return ::read(h.core().renderer_wakeup->fd(), &count, sizeof count) == sizeof count ? count : 0;
  }

  // The inspector news the renderer and io threads got since the last
  // call, as true for open and false for closed; other messages are left
  // out, and freed.
  std::vector<bool> rendererNews() {
    std::vector<bool> news;
    // Pops until the mailbox is empty, so a second call in a row returns nothing and each check
    // sees only what came after the one before it.
    while (const std::optional<renderer::Message> message = renderer.pop()) {
      if (message->tag() == renderer::Message::Tag::inspector) news.push_back(message->flag.value);
      renderer::dispose(*message);
    }
    return news;
  }
  std::vector<bool> ioNews() {
    std::vector<bool> news;
    while (const std::optional<termio::IoMessage> message = h.core().io_mailbox.pop()) {
      if (message->tag() == termio::IoMessage::Tag::inspector) news.push_back(message->inspector.on);
      termio::dispose(*message);
    }
    return news;
  }
  const renderer::InspectorHook* rendererHook() {
    // The hook is read under the mutex that guards the render state. The pointer is returned after
    // the lock is gone, so callers compare its address and do not follow it.
    const std::lock_guard lock(h.core().renderer_state_mutex);
    return h.core().render_state.inspector;
  }

  // Declared before the mailbox, so the surface outlives it.
  BareHandle h;
  renderer::Mailbox renderer;
};

TEST(SurfaceInspector, ASurfaceHasOneInspectorWithOneContextFreedWithAllItHeld) {
  BareHandle h;
  // Made before the inspector opens, so that the blocks of its context are counted from the first
  // one.
  ImguiBlocks blocks;
  const nimbrel_inspector_t first = nimbrel_surface_inspector(h.surface());
  ASSERT_NE(first, nullptr);
  // The count after the first opening is the baseline. A second opening that made another context
  // would raise it, even if it returned the same handle.
  const long context_blocks = blocks.live;
  EXPECT_GT(context_blocks, 0);
  EXPECT_EQ(nimbrel_surface_inspector(h.surface()), first);
  EXPECT_EQ(blocks.live, context_blocks) << "no second context";
  nimbrel_inspector_free(h.surface());
  EXPECT_EQ(blocks.live, 0);
  EXPECT_EQ(h.handle.inspector, nullptr);
  EXPECT_EQ(h.handle.inspector_state, nullptr);
}

TEST(SurfaceInspector, ItsContextSavesNothingAndDrawsWithTheProgramsOwnFont) {
  BareHandle h;
  const InspectorHandle& inspector = InspectorHandle::of(nimbrel_surface_inspector(h.surface()));
  EXPECT_EQ(inspector.surface, h.surface());
  EXPECT_EQ(inspector.content_scale, 1.0);
  EXPECT_FALSE(inspector.last_frame);
  EXPECT_FALSE(inspector.backend_ready);

  ImGui::SetCurrentContext(inspector.context);
  ImGuiIO& io = ImGui::GetIO();
  EXPECT_STREQ(io.BackendPlatformName, "nimbrel_embedded");
  // With null file names Dear ImGui writes neither its settings nor its log to disk.
  EXPECT_EQ(io.IniFilename, nullptr);
  EXPECT_EQ(io.LogFilename, nullptr);
  // The flags are compared as a whole, so a further flag set by accident fails here too.
  EXPECT_EQ(io.ConfigFlags, 1 << 20) << "sRGB, and no docking";
  ASSERT_EQ(io.Fonts->ConfigData.Size, 1);
  const ImFontConfig& font = io.Fonts->ConfigData[0];
  const std::span<const std::byte> embedded = font::embeddedFont(font::EmbeddedFont::jetbrains_mono_regular);
  // This Dear ImGui copies data it is not to own, and frees only its copy.
  ASSERT_EQ(std::size_t(font.FontDataSize), embedded.size());
  // The sizes were asserted equal just above, which keeps this comparison inside both buffers.
  EXPECT_EQ(std::memcmp(font.FontData, embedded.data(), embedded.size()), 0);
  EXPECT_EQ(font.SizePixels, 32);
  EXPECT_TRUE(io.Fonts->Build()) << "the font's glyphs are rasterised";
  nimbrel_inspector_free(h.surface());
}

// Watches each channel an inspector's closing could show up in: both threads' mailboxes, the
// application's actions and the log. An application may free without ever having opened.
TEST(SurfaceInspector, FreeingWithoutAnInspectorDoesNothing) {
  Watched w;
  LogCapture log;
  nimbrel_inspector_free(w.h.surface());
  EXPECT_THAT(w.rendererNews(), IsEmpty());
  EXPECT_THAT(w.ioNews(), IsEmpty());
  EXPECT_THAT(w.h.bare.runtime.actions, IsEmpty());
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST(SurfaceInspector, WhileOpenTheSurfaceAndItsThreadsReachItsRecord) {
  Watched w;
  surface::CoreSurface& core = w.h.core();
  nimbrel_surface_inspector(w.h.surface());
  // This reference is good only until the inspector is freed below. The checks after that look at
  // the surface's own pointers and never at the record.
  const inspector::Inspector& state = *w.h.handle.inspector_state;
  EXPECT_EQ(core.inspector, &state);
  // The addresses are compared, not the contents: the renderer must hold the very hook that lives
  // inside the record, since closing has to take that one away.
  EXPECT_EQ(w.rendererHook(), &state.rendererHook());
  EXPECT_THAT(w.rendererNews(), ElementsAre(true));
  EXPECT_EQ(w.rendererWakeups(), 1u) << "woken for the news";
  EXPECT_THAT(w.ioNews(), ElementsAre(true));

  // Opening again finds the existing inspector, so neither thread may be told a second time.
  nimbrel_surface_inspector(w.h.surface());
  EXPECT_THAT(w.rendererNews(), IsEmpty()) << "the same inspector";
  EXPECT_THAT(w.ioNews(), IsEmpty());

  nimbrel_inspector_free(w.h.surface());
  EXPECT_EQ(core.inspector, nullptr);
  // The record is destroyed by the close, so a hook left behind here would point the renderer at
  // freed memory.
  EXPECT_EQ(w.rendererHook(), nullptr);
  EXPECT_THAT(w.rendererNews(), ElementsAre(false));
  EXPECT_EQ(w.rendererWakeups(), 1u);
  EXPECT_THAT(w.ioNews(), ElementsAre(false));
}

TEST(SurfaceInspector, AFullRendererMailboxIsWaitedOnOnceAndTheNewsDropped) {
  Watched w;
  const renderer::Message focus{.flag = {renderer::Message::Tag::focus, true}};
  // An instant push does not wait and returns 0 once there is no room, so the loop ends with the
  // mailbox exactly full.
  while (w.renderer.push(focus, platform::PushMode::instant()) != 0) {
  }
  // Nobody drains the mailbox during this call, so it can return only because the wait for room
  // comes to an end. The io thread's mailbox is separate and still gets its news.
  nimbrel_surface_inspector(w.h.surface());
  EXPECT_NE(w.h.core().inspector, nullptr);
  EXPECT_THAT(w.rendererNews(), IsEmpty()) << "only the 64 focus messages";
  EXPECT_THAT(w.ioNews(), ElementsAre(true));
  // The mailbox was emptied by the check above, so this close has room for its message.
  nimbrel_inspector_free(w.h.surface());
}

TEST(SurfaceInspector, KeyEventsKeepTheLastFiftyAndReopeningStartsAfresh) {
  Watched w;
  nimbrel_surface_inspector(w.h.surface());
  std::vector<std::string> texts;
  // The texts run from "101" to "151", one more than the fifty the ring keeps, so exactly "101"
  // has to go. Three digits each keep them easy to tell apart.
  for (int i = 1; i <= 51; ++i) texts.push_back(std::to_string(100 + i));
  for (const std::string& text : texts) {
    input::KeyEvent event;
    event.text = text;
    event.key = input::Key::key_a;
    ASSERT_TRUE(w.h.core().keyCallback(event));
    // Called only to empty the io mailbox after each key, so that what the keys send cannot fill
    // it. The returned news is not needed.
    w.ioNews();
  }
  const inspector::KeyEventRing& keys = w.h.handle.inspector_state->key_events;
  ASSERT_EQ(keys.size(), 50u);
  EXPECT_EQ(keys[0].event().text, "102") << "the oldest went";
  EXPECT_EQ(keys[49].event().text, "151");

  nimbrel_inspector_free(w.h.surface());
  nimbrel_surface_inspector(w.h.surface());
  inspector::Inspector& reopened = *w.h.handle.inspector_state;
  EXPECT_EQ(reopened.key_events.size(), 0u);
  // A ring that had merely been cleared would keep its grown capacity. The starting capacity of 2
  // shows that the record was built anew.
  EXPECT_EQ(reopened.key_events.capacity(), 2u);
  {
    // The terminal events are shared with other threads, so they are reached through the held
    // lock, unlike the key events above.
    const std::unique_lock<std::mutex> lock(w.h.core().renderer_state_mutex);
    EXPECT_EQ(reopened.locked(lock).vt_events.capacity(), 2u);
  }
  nimbrel_inspector_free(w.h.surface());
}

TEST(SurfaceInspector, WithoutMemoryForTheCoreRecordTheInspectorStillOpens) {
  nimbrel::testing::SwitchedAllocator allocator;
  BareHandle h({}, allocator);
  LogCapture log;
  // Memory fails only while the inspector opens. The surface was built before this and is torn
  // down after it, both with a working allocator.
  allocator.failing = true;
  const nimbrel_inspector_t inspector = nimbrel_surface_inspector(h.surface());
  allocator.failing = false;
  ASSERT_NE(inspector, nullptr);
  EXPECT_THAT(log.lines(), ElementsAre("error(embedded_window): failed to activate inspector err=error.OutOfMemory"));
  EXPECT_EQ(h.core().inspector, nullptr);
  EXPECT_FALSE(h.core().io_mailbox.pop().has_value()) << "no news of an inspector";
  // The size goes to the Dear ImGui context alone, so it works without the core's record.
  nimbrel_inspector_set_size(inspector, 300, 200);
  // Closing must also cope with a handle whose record was never made.
  nimbrel_inspector_free(h.surface());
  EXPECT_EQ(h.handle.inspector, nullptr);
}

using InspectedSurface = nimbrel::testing::CatSurface;

TEST_F(InspectedSurface, TheChildsOutputIsRecordedAndTheInspectorGoesWithTheSurface) {
  ImguiBlocks blocks;
  ASSERT_NE(nimbrel_surface_inspector(surface), nullptr);
  inspector::Inspector& state = *SurfaceHandle::of(surface).inspector_state;
  surface::CoreSurface& core = SurfaceHandle::coreOf(surface);
  const std::string clear = "\x1b[2J";
  // The sequence is a CSI one that erases the display, so its event is recognisable by kind. The
  // output is handled on another thread, hence the polling below.
  ASSERT_TRUE(nimbrel_surface_feed_output(surface, clear.data(), clear.size()));
  EXPECT_TRUE(termio::testing::eventually([&] {
    const std::unique_lock<std::mutex> lock(core.renderer_state_mutex);
    const inspector::VtEventRing& events = state.locked(lock).vt_events;
    // The emptiness check comes first because size() - 1 on an empty ring would wrap round to a
    // huge index.
    return !events.empty() && events[events.size() - 1].kind == inspector::VtEvent::Kind::csi;
  }));
  // The exchange leaves the fixture's handle null, so nothing later can use the freed surface. The
  // inspector is deliberately not closed first.
  nimbrel_surface_free(std::exchange(surface, nullptr));
  EXPECT_EQ(blocks.live, 0) << "its context went with the surface";
}

}  // namespace
}  // namespace nimbrel::embed
