#include "renderer/Thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "crash/ThreadContext.h"
#include "platform/gpu/DisplayLink.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::renderer {
namespace {

using config::CustomShaderAnimation;
using platform::MonotonicTime;

// The loop's clock: it moves only when a test moves it.
std::atomic<std::int64_t> fake_ns{0};
std::optional<MonotonicTime> fakeClock() noexcept { return MonotonicTime{100, fake_ns.load()}; }

// Records what the thread asks of the renderer.
struct FakeRenderer : ThreadRenderer {
  Result<void> threadStarted() noexcept override {
    started_on = pthread_self();
    crash_context = crash::threadContext();
    if (fail_start) return fail(Error::MetalFailed);
    return {};
  }
  void threadEnding() noexcept override { ended_on = pthread_self(); }
  Result<void> updateFrame(bool blink) noexcept override {
    updates.push_back(blink);
    unseen = unseen || updates_change;
    return {};
  }
  Result<void> drawFrame(bool sync) noexcept override {
    (sync ? sync_draws : draws).fetch_add(1);
    sync_draw_thread = pthread_self();
    unseen = false;
    return {};
  }
  Result<void> drawFrameIfFree() noexcept override {
    ++draws_if_free;
    unseen = false;
    return {};
  }
  bool frameWaiting() const noexcept override { return frame_waiting || unseen; }
  bool cursorBlinks() const noexcept override { return cursor_blinks; }
  void setFocus(bool focused) noexcept override { focus_calls.push_back(focused); }
  bool hasCustomShaders() const noexcept override { return custom_shaders; }
  void releaseTargets() noexcept override { ++releases; }
  void changeFontGrid(font::SharedGrid&) noexcept override {}
  void resize(const SurfaceSize& size) noexcept override { sizes.push_back(size.padding_left); }
  Result<void> changeConfig(const generic::DerivedConfig&) noexcept override {
    ++config_changes;
    if (fail_config) return fail(Error::OutOfMemory);
    return {};
  }
  void setSearchMatches(std::optional<SearchMatches>) noexcept override {}
  void setSearchSelected(std::optional<SearchMatch>) noexcept override {}

  std::vector<bool> updates;
  std::atomic<int> draws{0};
  std::atomic<int> sync_draws{0};
  int draws_if_free = 0;
  pthread_t sync_draw_thread{};
  std::vector<bool> focus_calls;
  std::vector<std::uint32_t> sizes;
  int releases = 0;
  int config_changes = 0;
  bool custom_shaders = false;
  // Whether an update brings something to draw, and whether it waits undrawn.
  bool updates_change = true;
  bool unseen = false;
  // A frame every draw leaves waiting, as when every frame is held.
  bool frame_waiting = false;
  bool cursor_blinks = true;
  bool fail_config = false;
  bool fail_start = false;
  std::optional<pthread_t> started_on;
  std::optional<pthread_t> ended_on;
  crash::ThreadContext crash_context;
};

Message flag(Message::Tag tag, bool value) { return Message{.flag = {tag, value}}; }
Message plain(Message::Tag tag) { return flag(tag, false); }
Message resize(std::uint32_t left) { return Message{.resize = {.size = {.padding_left = left}}}; }

// A thread record driven on the test's thread with the fake clock.
class RendererThread : public ::testing::Test {
 protected:
  RendererThread() { fake_ns = 0; }
  ~RendererThread() override {
    // Its ticks notify the thread's handle.
    link.stop();
    if (thread != nullptr) thread->destroy();
  }

  void begin(Thread::Setup setup = {}) {
    setup.renderer = &renderer;
    setup.mailbox = &mailbox;
    setup.clock = fakeClock;
    thread = *Thread::create(allocator, setup);
    ASSERT_TRUE(thread->start());
    tick();
  }
  // With a display link at 2 Hz, whose ticks the test sends itself.
  void beginPaced() {
    rates.set(1, 2);
    ASSERT_TRUE(link.setCurrentDisplay(1));
    begin({.display_link = &link});
  }
  void tick() { ASSERT_TRUE(thread->loop().run(platform::RunMode::no_wait)); }
  // A display refresh: the display link's tick, sent by the test.
  void refresh() {
    ASSERT_TRUE(thread->notifyDrawNow());
    tick();
  }
  void advanceMs(std::int64_t ms) {
    fake_ns += ms * 1'000'000;
    tick();
  }
  void send(const Message& message) {
    ASSERT_NE(mailbox.push(message, platform::PushMode::instant()), 0u);
    ASSERT_TRUE(thread->notifyWakeup());
    tick();
  }

  testing::CountingAllocator allocator;
  FakeRenderer renderer;
  Mailbox mailbox;
  platform::gpu::DisplayRates rates;
  platform::gpu::DisplayLink link{rates};
  Thread* thread = nullptr;
};

TEST_F(RendererThread, DrawsTheFirstFrameWithoutAnyOutsideMessage) {
  begin();
  EXPECT_EQ(renderer.updates.size(), 1u);
  EXPECT_EQ(renderer.draws, 1);
}

TEST_F(RendererThread, AHiddenSurfaceNeitherUpdatesNorDraws) {
  begin({.visible = false});
  EXPECT_TRUE(renderer.updates.empty());
  EXPECT_EQ(renderer.draws, 0);
}

// The display paces the frames: of many wakeups between two refreshes the
// first updates the frame and the refresh catches up with the rest, rather
// than each copying the terminal for a frame drawn only once.
TEST_F(RendererThread, WithADisplayLinkWakeupsBetweenRefreshesUpdateTheFrameAtMostTwice) {
  beginPaced();
  ASSERT_TRUE(link.running());
  refresh();
  const std::size_t updates = renderer.updates.size();
  const int draws = renderer.draws;
  const int draws_if_free = renderer.draws_if_free;
  for (int i = 0; i < 5; ++i) send(plain(Message::Tag::reset_cursor_blink));
  EXPECT_EQ(renderer.updates.size(), updates + 1) << "the first wakeup only";
  refresh();
  EXPECT_EQ(renderer.updates.size(), updates + 2) << "the refresh catches up";
  EXPECT_EQ(renderer.draws_if_free, draws_if_free + 1) << "a refresh never waits for a frame";
  EXPECT_EQ(renderer.draws, draws);
}

// At rest the display's clock sleeps: a refresh with nothing new pauses it,
// a change coming a refresh after the last frame is drawn at once, and a
// second change within that refresh resumes the clock, whose ticks draw
// until one finds nothing new again.
TEST_F(RendererThread, TheDisplayLinkTicksOnlyWhileChangesWaitAndAChangeAtRestIsDrawnAtOnce) {
  beginPaced();
  refresh();
  EXPECT_EQ(renderer.draws_if_free, 1) << "the first frame";
  refresh();
  EXPECT_EQ(renderer.draws_if_free, 1);
  EXPECT_FALSE(link.ticking()) << "nothing new: the clock pauses";
  EXPECT_TRUE(link.running());

  fake_ns += 600'000'000;
  const int draws = renderer.draws;
  send(plain(Message::Tag::reset_cursor_blink));
  EXPECT_EQ(renderer.draws, draws + 1) << "drawn at once, not at the next refresh";
  EXPECT_FALSE(link.ticking());

  const std::size_t updates = renderer.updates.size();
  for (int i = 0; i < 3; ++i) send(plain(Message::Tag::reset_cursor_blink));
  EXPECT_EQ(renderer.draws, draws + 1) << "a burst waits for the refresh";
  EXPECT_EQ(renderer.updates.size(), updates + 1);
  EXPECT_TRUE(link.ticking());
  refresh();
  EXPECT_EQ(renderer.draws_if_free, 2) << "one frame for the burst";
  refresh();
  EXPECT_EQ(renderer.draws_if_free, 2);
  EXPECT_FALSE(link.ticking());
}

// A key wakes the renderer before its echo arrives: that pass brings nothing
// new, so the echo a moment later is still drawn at once; the change after
// it, within the same refresh, waits for the display's tick.
TEST_F(RendererThread, AWakeupThatBringsNothingNewLeavesTheNextChangeToBeDrawnAtOnce) {
  beginPaced();
  refresh();
  refresh();
  ASSERT_FALSE(link.ticking());
  fake_ns += 600'000'000;

  renderer.updates_change = false;
  send(plain(Message::Tag::reset_cursor_blink));
  EXPECT_FALSE(link.ticking()) << "nothing new: no frame and no tick";
  renderer.updates_change = true;
  const int draws = renderer.draws;
  fake_ns += 1'000'000;
  send(plain(Message::Tag::reset_cursor_blink));
  EXPECT_EQ(renderer.draws, draws + 1) << "the echo at once";
  EXPECT_FALSE(link.ticking());
  send(plain(Message::Tag::reset_cursor_blink));
  EXPECT_EQ(renderer.draws, draws + 1) << "the next change within the refresh waits";
  EXPECT_TRUE(link.ticking());
}

// A frame the renderer could not draw at its refresh (every frame held)
// keeps the clock ticking until a refresh draws it.
TEST_F(RendererThread, AFrameLeftUndrawnKeepsTheDisplayLinkTicking) {
  beginPaced();
  renderer.frame_waiting = true;
  for (int i = 0; i < 3; ++i) {
    refresh();
  }
  EXPECT_TRUE(link.ticking());
  EXPECT_EQ(renderer.draws_if_free, 3);
  renderer.frame_waiting = false;
  refresh();
  EXPECT_FALSE(link.ticking());
}

TEST_F(RendererThread, FocusTheSameAsBeforeChangesNothing) {
  begin();
  send(flag(Message::Tag::focus, true));
  EXPECT_TRUE(renderer.focus_calls.empty());
  EXPECT_TRUE(thread->cursorTimerRunning());
  send(flag(Message::Tag::focus, false));
  send(flag(Message::Tag::focus, false));
  EXPECT_EQ(renderer.focus_calls, std::vector<bool>{false});
}

// An unprivileged thread may not raise its priority back once lowered: the
// classes move between scheduling policies instead, which it may always do.
TEST_F(RendererThread, AnUnprivilegedThreadGoesFromHiddenToFocusedWithoutAPanic) {
  const auto fromHiddenToFocused = [this] {
    const uid_t nobody = 65534;
    if (geteuid() == 0 && (setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0)) {
      std::_Exit(10);
    }
    begin({.visible = true, .focused = false});
    const std::pair<Message, int> steps[] = {
        {flag(Message::Tag::visible, false), SCHED_BATCH},
        {flag(Message::Tag::visible, true), SCHED_OTHER},
        {flag(Message::Tag::focus, true), SCHED_OTHER},
    };
    int step = 0;
    for (const auto& [message, policy] : steps) {
      ++step;
      send(message);
      if (sched_getscheduler(0) != policy) std::_Exit(step);
    }
    std::_Exit(0);
  };
  EXPECT_EXIT(fromHiddenToFocused(), ::testing::ExitedWithCode(0), "");
}

TEST_F(RendererThread, HidingReleasesTheTargetsOnceAndStopsDrawing) {
  begin();
  const int drawn = renderer.draws;
  send(flag(Message::Tag::visible, false));
  send(flag(Message::Tag::visible, false));
  EXPECT_EQ(renderer.releases, 1);
  EXPECT_EQ(renderer.draws, drawn);
  send(flag(Message::Tag::visible, true));
  EXPECT_EQ(renderer.releases, 1);
  EXPECT_EQ(renderer.draws, drawn + 1);
}

// A hidden view's thread is parked: no blink and no animation wakes it, and
// once shown the cursor blinks again from its visible phase.
TEST_F(RendererThread, AHiddenViewRunsNoTimerUntilShownAgain) {
  renderer.custom_shaders = true;
  begin();
  EXPECT_TRUE(thread->cursorTimerRunning());
  EXPECT_TRUE(thread->drawTimerRunning());
  send(flag(Message::Tag::visible, false));
  advanceMs(9);
  EXPECT_FALSE(thread->cursorTimerRunning());
  EXPECT_FALSE(thread->drawTimerRunning());
  const std::size_t updates = renderer.updates.size();
  const int drawn = renderer.draws;
  advanceMs(3000);
  EXPECT_EQ(renderer.updates.size(), updates);
  EXPECT_EQ(renderer.draws, drawn);

  send(flag(Message::Tag::visible, true));
  EXPECT_TRUE(thread->cursorTimerRunning());
  EXPECT_TRUE(thread->drawTimerRunning());
  EXPECT_TRUE(thread->cursorBlinkVisible());
  EXPECT_EQ(renderer.draws, drawn + 1);
  advanceMs(601);
  EXPECT_FALSE(thread->cursorBlinkVisible());
}

TEST_F(RendererThread, TheCursorBlinksEvery600MsAndAResetRestartsTheWait) {
  begin();
  advanceMs(601);
  EXPECT_FALSE(thread->cursorBlinkVisible());
  advanceMs(500);
  send(plain(Message::Tag::reset_cursor_blink));
  EXPECT_TRUE(thread->cursorBlinkVisible());
  advanceMs(200);  // the old deadline passed
  EXPECT_TRUE(thread->cursorBlinkVisible());
  advanceMs(401);
  EXPECT_FALSE(thread->cursorBlinkVisible());
  // The toggle reaches the renderer through the next update.
  EXPECT_FALSE(renderer.updates.back());
}

// A steady cursor looks the same in both phases: the blink timer lapses and
// the thread sleeps, until an update shows a cursor that blinks.
TEST_F(RendererThread, TheBlinkTimerRunsOnlyWhileTheFrameShowsABlinkingCursor) {
  renderer.cursor_blinks = false;
  begin();
  const std::size_t updates = renderer.updates.size();
  advanceMs(601);
  EXPECT_FALSE(thread->cursorTimerRunning());
  EXPECT_TRUE(thread->cursorBlinkVisible());
  advanceMs(5000);
  EXPECT_EQ(renderer.updates.size(), updates) << "no wakeup for a steady cursor";

  renderer.cursor_blinks = true;
  send(plain(Message::Tag::reset_cursor_blink));
  EXPECT_TRUE(thread->cursorTimerRunning());
  advanceMs(601);
  EXPECT_FALSE(thread->cursorBlinkVisible());
  EXPECT_EQ(renderer.updates.back(), false) << "the off phase reaches the frame";
}

TEST_F(RendererThread, ResettingTheBlinkWhileUnfocusedShowsTheCursorAndStartsNoTimer) {
  begin();
  advanceMs(601);
  send(flag(Message::Tag::focus, false));
  tick();
  EXPECT_FALSE(thread->cursorTimerRunning());
  send(plain(Message::Tag::reset_cursor_blink));
  EXPECT_TRUE(thread->cursorBlinkVisible());
  EXPECT_FALSE(thread->cursorTimerRunning());
  advanceMs(2000);
  EXPECT_TRUE(thread->cursorBlinkVisible());
}

// A window's controller may tell a pane it lost the focus and then that it
// has it, both before the renderer wakes: the blink timer's cancel is then
// still on its way when the focus comes back.
TEST_F(RendererThread, FocusLostAndRegainedInOneWakeupKeepsTheCursorBlinking) {
  begin();
  for (const bool focused : {false, true}) {
    ASSERT_NE(mailbox.push(flag(Message::Tag::focus, focused), platform::PushMode::instant()), 0u);
  }
  ASSERT_TRUE(thread->notifyWakeup());
  tick();
  tick();
  advanceMs(601);
  EXPECT_TRUE(thread->cursorTimerRunning());
  EXPECT_FALSE(thread->cursorBlinkVisible());
  advanceMs(601);
  EXPECT_TRUE(thread->cursorBlinkVisible());
}

TEST_F(RendererThread, TheDrawTimerRunsOnlyForAnimatedCustomShaders) {
  struct Case {
    bool shaders;
    CustomShaderAnimation animation;
    bool focused;
    bool active;
  };
  const Case cases[] = {
      {false, CustomShaderAnimation::always, true, false},
      {true, CustomShaderAnimation::false_, true, false},
      {true, CustomShaderAnimation::true_, true, true},
      {true, CustomShaderAnimation::true_, false, false},
      {true, CustomShaderAnimation::always, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shaders << int(c.animation) << c.focused);
    FakeRenderer fake;
    fake.custom_shaders = c.shaders;
    Mailbox box;
    Thread* t = *Thread::create(allocator, {.renderer = &fake,
                                            .mailbox = &box,
                                            .custom_shader_animation = c.animation,
                                            .focused = c.focused,
                                            .clock = fakeClock});
    ASSERT_TRUE(t->start());
    EXPECT_EQ(t->drawActive(), c.active);
    EXPECT_EQ(t->drawTimerRunning(), c.active);
    t->destroy();
  }
}

TEST_F(RendererThread, TheDrawTimerFiresOnceMoreAfterFocusLossThenStops) {
  renderer.custom_shaders = true;
  begin();
  advanceMs(9);
  const int before = renderer.draws;
  advanceMs(9);
  EXPECT_EQ(renderer.draws, before + 1);
  send(flag(Message::Tag::focus, false));
  EXPECT_FALSE(thread->drawActive());
  const int after_focus = renderer.draws;
  advanceMs(9);
  EXPECT_EQ(renderer.draws, after_focus + 1);
  EXPECT_FALSE(thread->drawTimerRunning());
  advanceMs(9);
  EXPECT_EQ(renderer.draws, after_focus + 1);
  send(flag(Message::Tag::focus, true));
  EXPECT_TRUE(thread->drawTimerRunning());
}

TEST_F(RendererThread, AFailingConfigurationFreesItsRecordsAndLeavesLaterMessagesForTheNextWakeup) {
  begin();
  renderer.fail_config = true;
  const std::size_t live = allocator.live_bytes;
  const Message change{.change_config = {.allocator = &allocator,
                                         .thread = *allocator.create<ThreadConfig>(),
                                         .renderer = *allocator.create<generic::DerivedConfig>()}};
  ASSERT_NE(mailbox.push(change, platform::PushMode::instant()), 0u);
  send(resize(7));
  EXPECT_EQ(renderer.config_changes, 1);
  EXPECT_TRUE(renderer.sizes.empty());
  EXPECT_EQ(allocator.live_bytes, live);
  ASSERT_TRUE(thread->notifyWakeup());
  tick();
  EXPECT_EQ(renderer.sizes, std::vector<std::uint32_t>{7});
}

TEST(RendererMailbox, WhenFullAnInstantPushIsDroppedAndAWaitingPushGetsInOnceRoomIsMade) {
  Mailbox mailbox;
  for (std::uint32_t i = 0; i < Mailbox::capacity; ++i) ASSERT_NE(mailbox.push(resize(i), platform::PushMode::instant()), 0u);
  EXPECT_EQ(mailbox.push(plain(Message::Tag::reset_cursor_blink), platform::PushMode::instant()), 0u);
  std::atomic<bool> pushed{false};
  std::thread io([&] {
    EXPECT_NE(mailbox.push(resize(99), platform::PushMode::forever()), 0u);
    pushed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(pushed);
  ASSERT_TRUE(mailbox.pop());
  io.join();
  EXPECT_TRUE(pushed);
}

TEST(RendererThreadRunning, ADisplayRequestDrawsSynchronouslyOnTheRendererThreadAndStopEndsIt) {
  testing::CountingAllocator allocator;
  FakeRenderer renderer;
  Mailbox mailbox;
  Thread* thread = *Thread::create(allocator, {.renderer = &renderer, .mailbox = &mailbox});
  ASSERT_TRUE(thread->spawn());
  thread->displayRequest();
  EXPECT_EQ(renderer.sync_draws, 1);
  EXPECT_FALSE(pthread_equal(renderer.sync_draw_thread, pthread_self()));
  thread->stopAndJoin();
  thread->destroy();
}

// What the renderer draws with is the renderer thread's from first to last;
// when it cannot be taken the thread ends before it draws.
TEST(RendererThreadRunning, TheRendererIsTheThreadsFromStartToEndAndAFailedStartEndsIt) {
  for (const bool fail_start : {false, true}) {
    SCOPED_TRACE(fail_start);
    const nimbrel::testing::LogCapture log;
    testing::CountingAllocator allocator;
    FakeRenderer renderer;
    renderer.fail_start = fail_start;
    Mailbox mailbox;
    Thread* thread = *Thread::create(allocator, {.renderer = &renderer, .mailbox = &mailbox});
    ASSERT_TRUE(thread->spawn());
    if (!fail_start) thread->displayRequest();
    thread->stopAndJoin();
    thread->destroy();

    ASSERT_TRUE(renderer.started_on);
    EXPECT_FALSE(pthread_equal(*renderer.started_on, pthread_self()));
    const bool logged = std::ranges::any_of(log.lines(), [](const std::string& line) {
      return line.find("error in renderer err=error.MetalFailed") != std::string::npos;
    });
    EXPECT_EQ(logged, fail_start);
    if (fail_start) {
      EXPECT_FALSE(renderer.ended_on);
      EXPECT_EQ(renderer.draws + renderer.sync_draws, 0);
    } else {
      ASSERT_TRUE(renderer.ended_on);
      EXPECT_TRUE(pthread_equal(*renderer.ended_on, *renderer.started_on));
      EXPECT_EQ(renderer.sync_draws, 1);
    }
  }
}

TEST(RendererThreadRunning, ACrashOnTheThreadIsReportedAsTheRenderersOfItsSurface) {
  testing::CountingAllocator allocator;
  FakeRenderer renderer;
  Mailbox mailbox;
  const crash::SizeSource size;
  Thread* thread = *Thread::create(allocator, {.renderer = &renderer, .mailbox = &mailbox, .crash_size = &size});
  ASSERT_TRUE(thread->spawn());
  thread->stopAndJoin();
  thread->destroy();
  EXPECT_TRUE(renderer.crash_context.present);
  EXPECT_EQ(renderer.crash_context.type, crash::ThreadType::renderer);
  EXPECT_EQ(renderer.crash_context.size, &size);
}

TEST(RendererQos, FollowsVisibilityAndFocusAndSetsTheSchedulingPolicy) {
  EXPECT_EQ(qosClassFor(false, true), QosClass::utility);
  EXPECT_EQ(qosClassFor(true, false), QosClass::user_initiated);
  EXPECT_EQ(qosClassFor(true, true), QosClass::user_interactive);
  std::thread worker([] {
    setQosClass(QosClass::utility);
    EXPECT_EQ(sched_getscheduler(0), SCHED_BATCH);
    setQosClass(QosClass::user_interactive);
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
  });
  worker.join();
}

TEST(DisplayLink, TicksAtTheDisplaysRateUntilStopped) {
  platform::gpu::DisplayRates rates;
  rates.set(7, 1000);
  platform::gpu::DisplayLink link(rates);
  EXPECT_EQ(link.currentRate(), platform::gpu::DisplayRates::fallback_hz);
  EXPECT_EQ(link.start().error(), Error::InvalidOperation);
  std::atomic<int> ticks{0};
  ASSERT_TRUE(link.setOutputCallback([](void* count) noexcept { return ++*static_cast<std::atomic<int>*>(count), 0; },
                                     &ticks));
  ASSERT_TRUE(link.setCurrentDisplay(7));
  ASSERT_TRUE(link.start());
  EXPECT_TRUE(link.running());
  EXPECT_EQ(link.setOutputCallback(nullptr, nullptr).error(), Error::InvalidOperation);
  while (ticks < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  link.stop();
  EXPECT_FALSE(link.running());
  const int stopped_at = ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(ticks, stopped_at);
}

TEST(DisplayLink, APausedLinkTicksNoMoreUntilResumed) {
  platform::gpu::DisplayRates rates;
  rates.set(7, 1000);
  platform::gpu::DisplayLink link(rates);
  std::atomic<int> ticks{0};
  ASSERT_TRUE(link.setOutputCallback([](void* count) noexcept { return ++*static_cast<std::atomic<int>*>(count), 0; },
                                     &ticks));
  link.resume();
  EXPECT_FALSE(link.ticking()) << "a stopped link stays stopped";
  ASSERT_TRUE(link.setCurrentDisplay(7));
  ASSERT_TRUE(link.start());
  EXPECT_TRUE(link.ticking());
  while (ticks < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  link.pause();
  EXPECT_FALSE(link.ticking());
  EXPECT_TRUE(link.running());
  // A tick on its way as the link paused may still land.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  const int paused_at = ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ticks, paused_at);
  link.resume();
  EXPECT_TRUE(link.ticking());
  while (ticks < paused_at + 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  link.stop();
  EXPECT_FALSE(link.ticking());
}

// The renderer resumes a paused link for the rest of a refresh, not a whole
// one: at 1 Hz, a resume asking for its first tick in 1 ms gets it long
// before the period is over.
TEST(DisplayLink, AResumedLinkTicksFirstAfterTheDelayItWasGiven) {
  platform::gpu::DisplayRates rates;
  rates.set(7, 1);
  platform::gpu::DisplayLink link(rates);
  std::atomic<int> ticks{0};
  ASSERT_TRUE(link.setOutputCallback([](void* count) noexcept { return ++*static_cast<std::atomic<int>*>(count), 0; },
                                     &ticks));
  ASSERT_TRUE(link.setCurrentDisplay(7));
  ASSERT_TRUE(link.start());
  link.pause();
  const auto resumed = std::chrono::steady_clock::now();
  link.resume(1'000'000);
  while (ticks < 1 && std::chrono::steady_clock::now() - resumed < std::chrono::seconds(2))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(ticks, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - resumed, std::chrono::milliseconds(900));
  link.stop();
}

}  // namespace
}  // namespace nimbrel::renderer
