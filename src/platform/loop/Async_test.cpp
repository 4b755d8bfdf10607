/*
 * Tests the eventfd wakeup first alone, then attached to an event loop. The first group polls the
 * descriptor to see whether a wakeup is pending, and provokes failures by swapping the descriptor
 * for /dev/null or by limiting descriptors. The second group registers a callback through wait and
 * runs the loop, checking that notifications collapse into one call and that one sent from another
 * thread ends a blocking run.
 */
#include "platform/loop/Async.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <thread>
#include <utility>

#include "platform/loop/EventLoop.h"
#include "support/DescriptorLimit.h"
#include "support/LogCapture.h"

namespace nimbrel::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

bool readable(const Async& async) {
  pollfd watched{.fd = async.fd(), .events = POLLIN, .revents = 0};
  // A zero timeout makes poll report the present state without waiting, so a missing wakeup fails
  // the test instead of hanging it.
  return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

// Puts a /dev/null descriptor opened with `flags` where the async's eventfd
// was, so the next call on it fails as the kernel would fail it.
void replaceWithDevNull(const Async& async, int flags) {
  const int null = open("/dev/null", flags | O_CLOEXEC);
  ASSERT_GE(null, 0);
  // dup2 closes the eventfd and reuses its number, so the async is unaware of the swap and its
  // destructor closes the replacement. A read-only descriptor makes notify's write fail with
  // EBADF; a write-only one does the same to drain's read.
  ASSERT_EQ(dup2(null, async.fd()), async.fd());
  close(null);
}

TEST(Async, NotificationsBeforeADrainWakeOnce) {
  Async async = *Async::init();
  EXPECT_FALSE(readable(async));
  ASSERT_TRUE(async.notify());
  ASSERT_TRUE(async.notify());
  EXPECT_TRUE(readable(async));
  async.drain();
  EXPECT_FALSE(readable(async));
  async.drain();  // nothing pending: quietly nothing
  EXPECT_FALSE(readable(async));
}

TEST(Async, AFullCounterIsAPendingWakeup) {
  Async async = *Async::init();
  const std::uint64_t most = 0xfffffffffffffffe;  // the counter's largest value
  ASSERT_EQ(write(async.fd(), &most, sizeof most), ssize_t(sizeof most));
  testing::LogCapture captured;
  // Adding one more would overflow the counter, so the write gets EAGAIN, which notify reports as
  // success without logging.
  EXPECT_TRUE(async.notify());
  EXPECT_THAT(captured.lines(), IsEmpty());
  async.drain();
  EXPECT_FALSE(readable(async));
}

TEST(Async, AFailedNotifyIsLoggedAndReported) {
  Async async = *Async::init();
  replaceWithDevNull(async, O_RDONLY);
  testing::LogCapture captured;
  const Result<void> result = async.notify();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), Error::MachMsgFailed);
  EXPECT_THAT(captured.lines(), ElementsAre("warning: mach msg err=.BADF"));
}

TEST(Async, AFailedDrainIsLogged) {
  Async async = *Async::init();
  replaceWithDevNull(async, O_WRONLY);
  testing::LogCapture captured;
  async.drain();
  EXPECT_THAT(captured.lines(), ElementsAre("warning: mach msg drain err, may duplicate async wakeups err=.BADF"));
}

TEST(Async, NoDescriptorLeftIsMachPortAllocFailed) {
  // The lambda confines the limit to the init call, so it is gone before the checks run.
  const Result<Async> result = [] {
    const nimbrel::testing::DescriptorLimit limit(0);
    return Async::init();
  }();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), Error::MachPortAllocFailed);
}

TEST(Async, AMovedAsyncKeepsItsDescriptor) {
  Async first = *Async::init();
  const int fd = first.fd();
  Async second = std::move(first);
  EXPECT_EQ(second.fd(), fd);
  EXPECT_EQ(first.fd(), -1);
  ASSERT_TRUE(second.notify());
  EXPECT_TRUE(readable(second));
}

TEST(Async, ADuplicateWakesTheSameWaiterAndOutlivesTheOriginal) {
  std::optional<Async> original = *Async::init();
  const Async copy = *original->duplicate();
  EXPECT_NE(copy.fd(), original->fd());
  ASSERT_TRUE(copy.notify());
  EXPECT_TRUE(readable(*original));
  original->drain();
  EXPECT_FALSE(readable(copy)) << "one counter behind both";
  // The counter lives as long as a descriptor refers to it, so closing the original leaves the
  // copy usable.
  original.reset();
  EXPECT_TRUE(copy.notify());
}

// Every waiting callback drains first, then keeps listening.
CallbackAction drainAndCount(void* self, EventLoop&, Completion&, OperationResult result) {
  // `self` is the address of the pair given to wait as userdata; the binding refers to the test's
  // own counter.
  auto& [async, calls] = *static_cast<std::pair<const Async*, int>*>(self);
  EXPECT_TRUE(result);
  async->drain();
  ++calls;
  return CallbackAction::rearm;
}

TEST(AsyncWait, TenNotificationsMakeOneCallback) {
  EventLoop loop = *EventLoop::init();
  Async async = *Async::init();
  std::pair<const Async*, int> seen{&async, 0};
  Completion completion;
  async.wait(loop, completion, &seen, drainAndCount);
  // Before the loop ever ran, then while it waits.
  for (const int expected : {1, 2}) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(async.notify());
    ASSERT_TRUE(loop.run(RunMode::no_wait));
    EXPECT_EQ(seen.second, expected);
    // With no new notification, a second pass must leave the count alone: the drain took all ten
    // at once, and rearming does not replay them.
    ASSERT_TRUE(loop.run(RunMode::no_wait));
    EXPECT_EQ(seen.second, expected);
  }
  ASSERT_TRUE(async.notify());
  ASSERT_TRUE(loop.run(RunMode::no_wait));
  EXPECT_EQ(seen.second, 3);
}

TEST(AsyncWait, ANotificationFromAnotherThreadWakesAWaitingLoop) {
  EventLoop loop = *EventLoop::init();
  Async async = *Async::init();
  Completion completion;
  async.wait(loop, completion, &loop, [](void* self, EventLoop&, Completion&, OperationResult) {
    static_cast<EventLoop*>(self)->stop();
    return CallbackAction::disarm;
  });
  // The notification may come before or after the loop starts to wait. The counter keeps it either
  // way, so run returns in both orders.
  std::thread notifier([&] { ASSERT_TRUE(async.notify()); });
  ASSERT_TRUE(loop.run(RunMode::until_done));
  notifier.join();
  EXPECT_TRUE(loop.stopped());
}

}  // namespace
}  // namespace nimbrel::platform
