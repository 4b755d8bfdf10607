#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <vector>

#include "renderer/TestThreadRenderer.h"
#include "support/LogCapture.h"
#include "surface/TestSurface.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::surface {
namespace {

using namespace std::chrono_literals;
using termio::SurfaceMessage;
using termio::testing::eventually;

// What the renderer thread drives: each frame reports the renderer's health
// into the app mailbox, with the bounded wait every thread the main thread
// joins uses. Highlights sent to it are counted and freed.
class ReportingRenderer final : public renderer::testing::IdleThreadRenderer, public search::HighlightInbox {
 public:
  explicit ReportingRenderer(CoreSurface& surface, termio::SurfaceRef ref) : surface_(surface), ref_(ref) {}

  Result<void> updateFrame(bool) noexcept override {
    const SurfaceMessage health{.payload = {.renderer_health = SurfaceMessage::RendererHealth::healthy},
                                .tag = SurfaceMessage::Tag::renderer_health};
    surface_.app.core.mailbox.pushBounded(ref_, health, surface_.stopping);
    return {};
  }

  bool pushSelectedMatch(search::MatchList* selected, const std::atomic<bool>&) noexcept override {
    return take(selected);
  }
  bool pushViewportMatches(search::MatchList* matches, const std::atomic<bool>&) noexcept override {
    return take(matches);
  }

  std::atomic<int> highlights = 0;

 private:
  bool take(search::MatchList* list) {
    ++highlights;
    if (list != nullptr) surface_.allocator.destroy(list);
    return true;
  }

  CoreSurface& surface_;
  termio::SurfaceRef ref_;
};

// How long the teardown may take. A thread that waited for room would give
// up after a second and log the message it dropped; under the sanitizers,
// whose teardown is slower, that log line alone tells it.
#ifdef NIMBREL_SANITIZE
constexpr auto teardown_bound = 4s;
#else
constexpr auto teardown_bound = 800ms;
#endif

TEST(CoreSurfaceDeinitTest, ThreadsStopWithinABoundThoughTheAppMailboxIsFull) {
  TestSurface s(40, 6);
  std::string output;
  for (int i = 0; i < 2000; ++i) output += "a needle in the scrollback\r\n";
  s.feed(output);
  CoreSurface& surface = *s.surface;
  const termio::SurfaceRef ref{&surface, s.entry.serial};

  // The renderer thread, woken by the io thread's output.
  ReportingRenderer renderer(surface, ref);
  renderer::Mailbox mailbox;
  surface.renderer_thread = *renderer::Thread::create(heapAllocator(), {.renderer = &renderer, .mailbox = &mailbox});
  surface.renderer_highlights = &renderer;
  // The io thread outlives the renderer thread's record: it wakes a handle
  // of the surface's own.
  surface.renderer_wakeup = *surface.renderer_thread->wakeupHandle().duplicate();
  const platform::Async& renderer_wakeup = *surface.renderer_wakeup;

  // The io thread over a pseudo-terminal pair, as the surface's.
  termio::testing::RecordingRenderer resizes;
  termio::Termio termio(heapAllocator(),
                        {.terminal = surface.terminal, .renderer_state = surface.renderer_state_mutex,
                         .io_mailbox = surface.io_mailbox, .app_mailbox = surface.app.core.mailbox,
                         .surface = ref, .renderer_wakeup = renderer_wakeup, .renderer = resizes,
                         .stopping = surface.stopping},
                        termio::DerivedConfig{}, termio::SurfaceSize{});
  termio::testing::PtyPairBackend backend;
  termio::IoThread io = *termio::IoThread::init();
  ASSERT_TRUE(io.start(termio, backend));
  const int slave = backend.slave();
  ASSERT_GE(slave, 0);
  surface.io_thread = &io;

  ASSERT_TRUE(surface.renderer_thread->spawn());

  ASSERT_TRUE(surface.startSearchThread("needle"));
  ASSERT_TRUE(eventually([&] { return renderer.highlights > 0; })) << "the search runs and reports";
  // Full: every thread that reports now waits for room, the search thread
  // with a new count from the output below, the renderer with its health.
  const SurfaceMessage present{.payload = {}, .tag = SurfaceMessage::Tag::present_surface};
  while (surface.app.core.mailbox.push(ref, present, termio::PushMode::instant()) != 0) {
  }
  {
    std::lock_guard lock(surface.renderer_state_mutex);
    s.feed(std::string_view(output).substr(0, 280));
  }
  // The renderer's next frame waits for room as well.
  ASSERT_TRUE(surface.renderer_thread->notifyWakeup());
  std::this_thread::sleep_for(50ms);

  testing::LogCapture log;
  std::packaged_task<void()> teardown([&] { surface.deinit(); });
  std::future<void> done = teardown.get_future();
  std::thread main_thread(std::move(teardown));
  if (done.wait_for(teardown_bound) != std::future_status::ready) {
    ADD_FAILURE() << "the teardown waits on a full app mailbox";
    std::abort();  // the threads still use the surface; nothing can be freed
  }
  main_thread.join();
  close(slave);

  EXPECT_FALSE(surface.search_thread);
  EXPECT_EQ(surface.renderer_thread, nullptr);
  EXPECT_EQ(surface.io_thread, nullptr);
  EXPECT_THAT(log.lines(), ::testing::Not(::testing::Contains(::testing::HasSubstr("app mailbox stayed full"))));
  EXPECT_THAT(log.lines(), ::testing::Contains(fmt::format("info(surface): surface closed addr={}",
                                                           static_cast<const void*>(&surface))));
  EXPECT_THAT(log.lines().back(), ::testing::MatchesRegex("info\\(surface\\): surface closed addr=0x[0-9a-f]+"));
}

using Posted = std::pair<SurfaceMessage::Tag, termio::MaybeValue<std::uint64_t>>;

// The search messages in the app mailbox, oldest first.
void takePosted(CoreSurface& surface, std::vector<Posted>& posted) {
  while (const auto message = surface.app.core.mailbox.pop()) {
    if (message->kind != termio::AppMessage::Kind::surface_message) continue;
    const SurfaceMessage& m = message->payload.surface_message.message;
    if (m.tag == SurfaceMessage::Tag::search_total) posted.push_back({m.tag, m.payload.search_total});
    if (m.tag == SurfaceMessage::Tag::search_selected) posted.push_back({m.tag, m.payload.search_selected});
  }
}

TEST(CoreSurfaceDeinitTest, TheSearchPostsItsCountAndClearsItOnExit) {
  TestSurface s(20, 4);
  s.feed("one needle, two Needles");
  CoreSurface& surface = *s.surface;
  ASSERT_TRUE(surface.startSearchThread("NEEDLE"));
  std::vector<Posted> posted;
  ASSERT_TRUE(eventually([&] {
    takePosted(surface, posted);
    return !posted.empty();
  }));
  EXPECT_EQ(posted.front().first, SurfaceMessage::Tag::search_total);
  EXPECT_TRUE(posted.front().second.present);
  EXPECT_EQ(posted.front().second.value, 2u);

  surface.stopSearchThread();
  takePosted(surface, posted);
  ASSERT_GE(posted.size(), 3u);
  const Posted& total = posted[posted.size() - 2];
  const Posted& selected = posted.back();
  EXPECT_EQ(total.first, SurfaceMessage::Tag::search_total);
  EXPECT_FALSE(total.second.present) << "no count once the search ended";
  EXPECT_EQ(selected.first, SurfaceMessage::Tag::search_selected);
  EXPECT_FALSE(selected.second.present);
}

}  // namespace
}  // namespace nimbrel::surface
