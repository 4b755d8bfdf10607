#include "surface/SurfaceThreads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "renderer/TestThreadRenderer.h"

namespace nimbrel::surface {
namespace {

using IdleRenderer = renderer::testing::IdleThreadRenderer;

// Threads of this process named "renderer", as the kernel lists them.
int rendererThreads() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    count += name == "renderer";
  }
  return count;
}

// The count once it reaches `expected`, or after a second: a joined thread
// can stay listed for a moment while the kernel reaps it.
int rendererThreadsSettlingAt(int expected) {
  int count = rendererThreads();
  for (int wait = 0; wait < 1000 && count != expected; ++wait) {
    ::usleep(1000);
    count = rendererThreads();
  }
  return count;
}

struct IoStart {
  Result<void> outcome;
  int renderer_threads_seen = 0;
};

// Starts nothing; waits until the renderer thread has named itself, so that
// it runs before the io start's outcome is known.
Result<void> ioStart(void* self) noexcept {
  auto& start = *static_cast<IoStart*>(self);
  for (int wait = 0; wait < 1000 && rendererThreads() == 0; ++wait) ::usleep(1000);
  start.renderer_threads_seen = rendererThreads();
  return start.outcome;
}

TEST(SurfaceThreads, TheRendererThreadIsJoinedWhenTheIoThreadCannotStart) {
  struct Case {
    Result<void> io;
    int renderer_threads;
  };
  const Case cases[] = {
      {{}, 1},
      {fail(Error::SystemResources), 0},
      {fail(Error::Unexpected), 0},
  };
  for (const Case& c : cases) {
    IdleRenderer idle;
    renderer::Mailbox mailbox;
    renderer::Thread* thread = *renderer::Thread::create(heapAllocator(), {.renderer = &idle, .mailbox = &mailbox});
    IoStart io{.outcome = c.io};
    const Result<void> started = startSurfaceThreads(*thread, &ioStart, &io);
    EXPECT_EQ(started.has_value(), c.io.has_value());
    if (!c.io) {
      EXPECT_EQ(started.error(), c.io.error());
    }
    EXPECT_EQ(io.renderer_threads_seen, 1);
    EXPECT_EQ(rendererThreadsSettlingAt(c.renderer_threads), c.renderer_threads);
    thread->stopAndJoin();
    EXPECT_EQ(rendererThreadsSettlingAt(0), 0);
    thread->destroy();
  }
}

}  // namespace
}  // namespace nimbrel::surface
