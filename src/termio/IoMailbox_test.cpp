/*
 * Exercises the mailbox when it has room, when it is full and when its wakeup is broken, and then
 * queueIo on top of it. No io thread runs: the test thread plays that part by popping messages and
 * polling the wakeup descriptor. A counting allocator shows whether owned bytes were freed, and
 * captured log lines show the failures. The full-mailbox scenario is shared, with the sending call
 * passed in, so that a direct send and queueIo meet the same checks.
 */
#include "termio/IoMailbox.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "termio/QueueIo.h"

namespace nimbrel::termio {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::CountingAllocator;

IoMessage focus(bool focused) { return IoMessage{.focused = {.focused = focused}}; }

// Takes up exactly the 64 places of the queue. A 65th send from this thread would wait for good,
// since nobody else pops.
void fill(IoMailbox& mailbox) {
  for (int i = 0; i < 64; ++i) mailbox.send(focus(true), nullptr);
}

// Popping hands ownership to the caller, so each message is disposed of once its tag is noted.
// Tags come out oldest first.
std::vector<IoMessage::Tag> drain(IoMailbox& mailbox) {
  std::vector<IoMessage::Tag> tags;
  while (const std::optional<IoMessage> message = mailbox.pop()) {
    tags.push_back(message->tag());
    dispose(*message);
  }
  return tags;
}

// The zero timeout makes this a glance at the descriptor, and polling leaves the signal in place
// for later checks.
bool woken(const IoMailbox& mailbox) {
  pollfd watched{.fd = mailbox.wakeup().fd(), .events = POLLIN, .revents = 0};
  return poll(&watched, 1, 0) == 1;
}

// Makes the io thread impossible to wake: writes to its eventfd now fail.
void breakWakeup(const IoMailbox& mailbox) {
  // Opened for reading only, so a write to it fails with EBADF, the BADF in the expected log
  // lines.
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  // The descriptor keeps its number, so the mailbox goes on using it without noticing the swap.
  ASSERT_EQ(dup2(null, mailbox.wakeup().fd()), mailbox.wakeup().fd());
  close(null);
}

// Waits until `mutex` can be taken, up to a second; true when it was.
bool takeWithin(std::mutex& mutex) {
  for (auto waited = 0ms; waited < 1s; waited += 1ms) {
    if (mutex.try_lock()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// The sender holds the renderer-state mutex and finds the mailbox full: it
// wakes the io thread and lets the mutex go while it waits, so that the io
// thread (here the test) can take it, and holds it again when it returns.
void expectFullMailboxReleasesTheMutex(IoMailbox& mailbox, const std::function<void(std::mutex&)>& send) {
  fill(mailbox);
  // Clears any earlier signal, so that the one checked below can only come from the sender.
  mailbox.wakeup().drain();
  std::mutex renderer_state;
  std::atomic<bool> locked{false};
  std::atomic<bool> sent{false};
  // Keeps the sender from unlocking until the test has seen that it holds the mutex again.
  std::atomic<bool> may_unlock{false};
  std::thread sender([&] {
    renderer_state.lock();
    locked = true;
    send(renderer_state);
    sent = true;
    while (!may_unlock) std::this_thread::yield();
    renderer_state.unlock();
  });
  while (!locked) std::this_thread::yield();
  ASSERT_TRUE(takeWithin(renderer_state)) << "the sender kept the mutex while it waited";
  // Nothing has been popped yet, so the queue is still full and the sender cannot have finished.
  EXPECT_FALSE(sent);
  EXPECT_TRUE(woken(mailbox)) << "the io thread was not asked to drain";
  // The sender takes the mutex again before it returns, so holding on to it here would leave the
  // wait for `sent` spinning forever.
  renderer_state.unlock();
  ASSERT_EQ(mailbox.pop()->tag(), IoMessage::Tag::focused);
  while (!sent) std::this_thread::yield();
  // Tried from this thread, not the owner's, so a failure means that the sender has the mutex.
  EXPECT_FALSE(renderer_state.try_lock()) << "the sender returned without the mutex";
  may_unlock = true;
  sender.join();
  const std::vector<IoMessage::Tag> tags = drain(mailbox);
  // 64 queued, one popped, one let in: 64 again, with the late message last.
  ASSERT_EQ(tags.size(), 64u);
  EXPECT_EQ(tags.back(), IoMessage::Tag::selection_scroll);
}

TEST(IoMailbox, SendOnAFullMailboxReleasesTheMutexWhileItWaits) {
  IoMailbox mailbox(*platform::Async::init());
  expectFullMailboxReleasesTheMutex(mailbox, [&](std::mutex& held) {
    mailbox.send(IoMessage{.selection_scroll = {.start = false}}, &held);
  });
}

TEST(IoMailbox, AMessageForAnIoThreadThatCannotBeWokenIsDroppedAndFreed) {
  IoMailbox mailbox(*platform::Async::init());
  fill(mailbox);
  breakWakeup(mailbox);
  CountingAllocator allocator;
  // 100 bytes exceed the 38 that fit inline, so the message owns an allocation that a drop has to
  // free.
  const std::vector<std::uint8_t> reply(100, 'x');
  testing::LogCapture captured;
  mailbox.send(*IoMessage::writeReq(allocator, reply), nullptr);
  EXPECT_EQ(allocator.live_bytes, 0u);
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning: mach msg err=.BADF",
                          "warning(io_writer): failed to wake up writer, data will be dropped err=error.MachMsgFailed"));
  // Only the new message was dropped; those already queued are untouched.
  EXPECT_EQ(drain(mailbox).size(), 64u);
}

TEST(IoMailbox, AFailedNotifyIsLogged) {
  IoMailbox mailbox(*platform::Async::init());
  breakWakeup(mailbox);
  testing::LogCapture captured;
  mailbox.notify();
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning: mach msg err=.BADF",
                          "warning(io_writer): failed to notify writer, data will be dropped err=error.MachMsgFailed"));
}

TEST(IoMailbox, FreesTheWritesStillQueuedWhenItGoes) {
  CountingAllocator allocator;
  {
    // The inner scope destroys the mailbox while its one write is still queued, and the allocator
    // outlives it to be checked afterwards.
    IoMailbox mailbox(*platform::Async::init());
    mailbox.send(*IoMessage::writeReq(allocator, std::vector<std::uint8_t>(200, 'y')), nullptr);
    EXPECT_EQ(allocator.live_bytes, 200u);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(QueueIo, ReadOnlyDropsTheThreeWritesAndPassesTheRest) {
  CountingAllocator allocator;
  static constexpr std::uint8_t stable_bytes[] = "ls\r";
  const std::vector<std::uint8_t> long_bytes(64, 'z');
  // One write of each kind: 2 bytes inline, 3 static bytes by pointer, and 64 bytes copied. Only
  // the last allocates, so it alone decides the live byte count below.
  const IoMessage writes[] = {
      *IoMessage::writeReq(allocator, std::vector<std::uint8_t>{'l', 's'}),
      IoMessage{.write_stable = {.data = stable_bytes, .len = 3}},
      *IoMessage::writeReq(allocator, long_bytes),
  };
  const IoMessage others[] = {
      IoMessage{.resize = {.size = {.screen_width = 800, .screen_height = 600}}},
      IoMessage{.clear_screen = {.history = true}},
      IoMessage{.selection_scroll = {.start = true}},
  };
  IoMailbox mailbox(*platform::Async::init());
  std::mutex renderer_state;
  const SurfaceIo surface{.readonly = true, .renderer_state = renderer_state, .mailbox = mailbox};
  for (const IoMessage& message : writes) queueIo(surface, message, MutexState::unlocked);
  EXPECT_EQ(allocator.live_bytes, 0u) << "a dropped write's bytes were not freed";
  for (const IoMessage& message : others) queueIo(surface, message, MutexState::unlocked);
  // Three messages fit without waiting, so the signal comes from queueIo's own notify and not from
  // a full queue.
  EXPECT_TRUE(woken(mailbox));
  EXPECT_THAT(drain(mailbox), ElementsAre(IoMessage::Tag::resize, IoMessage::Tag::clear_screen,
                                          IoMessage::Tag::selection_scroll));

  // The same kind of write goes through once the surface is not read-only, which shows that the
  // flag decides.
  const SurfaceIo writable{.readonly = false, .renderer_state = renderer_state, .mailbox = mailbox};
  queueIo(writable, IoMessage{.write_stable = {.data = stable_bytes, .len = 3}}, MutexState::unlocked);
  EXPECT_THAT(drain(mailbox), ElementsAre(IoMessage::Tag::write_stable));
}

TEST(QueueIo, LockedHandsTheRendererStateMutexToTheMailbox) {
  IoMailbox mailbox(*platform::Async::init());
  // If queueIo did not pass the mutex on, the sender would wait with it held and the helper could
  // not take it.
  expectFullMailboxReleasesTheMutex(mailbox, [&](std::mutex& held) {
    const SurfaceIo surface{.readonly = false, .renderer_state = held, .mailbox = mailbox};
    queueIo(surface, IoMessage{.selection_scroll = {.start = false}}, MutexState::locked);
  });
}

}  // namespace
}  // namespace nimbrel::termio
