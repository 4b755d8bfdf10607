/*
 * Fills a mailbox to its 64 messages and checks what push and pushBounded do then: how a refusal
 * is reported, how often the wakeup runs, when waiting ends and who frees the message. Scrollbar
 * totals serve as message numbers, so a drained mailbox shows both which messages got in and in
 * what order.
 */
#include "termio/AppMailbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::termio {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::CountingAllocator;

struct Wakeups {
  std::atomic<int> count{0};
  AppMailbox* mailbox = nullptr;
  // What the callback popped: it may take the mailbox's lock, which it could
  // not if it were called under it.
  std::vector<std::uint64_t> popped;
  bool pop_in_callback = false;
};

void countWakeup(void* userdata) {
  auto& wakeups = *static_cast<Wakeups*>(userdata);
  ++wakeups.count;
  if (!wakeups.pop_in_callback) return;
  if (const std::optional<AppMessage> message = wakeups.mailbox->pop()) {
    wakeups.popped.push_back(message->payload.surface_message.message.payload.scrollbar.total);
  }
}

SurfaceMessage scrollbar(std::uint64_t total) {
  return {.payload = {.scrollbar = {.total = total, .offset = 0, .len = 24}}, .tag = SurfaceMessage::Tag::scrollbar};
}

// An address used only for comparison; nothing here dereferences it.
CoreSurface* const surface = reinterpret_cast<CoreSurface*>(std::uintptr_t(0x1000));

// Empties the mailbox, checking that kind and target came through unchanged, and returns the
// totals oldest first.
std::vector<std::uint64_t> drainTotals(AppMailbox& mailbox) {
  std::vector<std::uint64_t> totals;
  while (const std::optional<AppMessage> message = mailbox.pop()) {
    EXPECT_EQ(message->kind, AppMessage::Kind::surface_message);
    EXPECT_EQ(message->payload.surface_message.target.surface, surface);
    EXPECT_EQ(message->payload.surface_message.target.serial, 7u);
    totals.push_back(message->payload.surface_message.message.payload.scrollbar.total);
  }
  return totals;
}

TEST(AppMailbox, A65thInstantPushIsRefusedButStillWakesTheApp) {
  Wakeups wakeups;
  AppMailbox mailbox({.callback = countWakeup, .userdata = &wakeups});
  std::vector<std::uint64_t> pushed;
  for (std::uint32_t i = 0; i < 64; ++i) {
    ASSERT_EQ(mailbox.push({surface, 7}, scrollbar(i), PushMode::instant()), i + 1);
    pushed.push_back(i);
  }
  // The refused push returns 0 and leaves the queued messages as they were, yet brings the wakeups
  // to 65.
  EXPECT_EQ(mailbox.push({surface, 7}, scrollbar(64), PushMode::instant()), 0u);
  EXPECT_EQ(wakeups.count, 65);
  EXPECT_EQ(drainTotals(mailbox), pushed);
}

TEST(AppMailbox, TheWakeupRunsOutsideTheMailboxLock) {
  Wakeups wakeups;
  AppMailbox mailbox({.callback = countWakeup, .userdata = &wakeups});
  wakeups.mailbox = &mailbox;
  wakeups.pop_in_callback = true;
  // The callback has already popped the message when push returns; the count of 1 was taken by the
  // push itself, before that pop.
  EXPECT_EQ(mailbox.push({surface, 7}, scrollbar(1), PushMode::instant()), 1u);
  EXPECT_THAT(wakeups.popped, ElementsAre(1u));
}

TEST(AppMailbox, ABoundedPushGivesUpWithAWarning) {
  Wakeups wakeups;
  AppMailbox mailbox({.callback = countWakeup, .userdata = &wakeups});
  for (std::uint32_t i = 0; i < 64; ++i) mailbox.push({surface, 7}, scrollbar(i), PushMode::instant());
  const std::atomic<bool> stop{false};
  testing::LogCapture captured;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mailbox.pushBounded({surface, 7}, scrollbar(64), stop, 50ms), 0u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
  EXPECT_THAT(captured.lines(), ElementsAre("warning(app): app mailbox stayed full, dropping surface message "
                                            "tag=scrollbar"));
  // The 64 filling pushes, the immediate attempt and at least one timed retry.
  EXPECT_GE(wakeups.count, 64 + 2) << "every attempt wakes the app";
}

TEST(AppMailbox, ABoundedPushGivesUpQuietlyOnceStopped) {
  Wakeups wakeups;
  AppMailbox mailbox({.callback = countWakeup, .userdata = &wakeups});
  for (std::uint32_t i = 0; i < 64; ++i) mailbox.push({surface, 7}, scrollbar(i), PushMode::instant());
  std::atomic<bool> stop{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(20ms);
    stop = true;
  });
  testing::LogCapture captured;
  // With a limit of 10 s and a stop after about 20 ms, the 0 is expected to come from `stop`, and
  // that way out logs nothing.
  EXPECT_EQ(mailbox.pushBounded({surface, 7}, scrollbar(64), stop, 10s), 0u);
  stopper.join();
  EXPECT_THAT(captured.lines(), IsEmpty());
}

TEST(AppMailbox, ABoundedPushTakesRoomTheMainThreadMakes) {
  Wakeups wakeups;
  AppMailbox mailbox({.callback = countWakeup, .userdata = &wakeups});
  for (std::uint32_t i = 0; i < 64; ++i) mailbox.push({surface, 7}, scrollbar(i), PushMode::instant());
  const std::atomic<bool> stop{false};
  std::thread main_thread([&] {
    std::this_thread::sleep_for(30ms);
    mailbox.pop();
  });
  // The pop leaves 63 messages, so the push that gets in returns 64. Message 0 was the one taken,
  // which leaves totals 1 to 64.
  EXPECT_EQ(mailbox.pushBounded({surface, 7}, scrollbar(64), stop, 10s), 64u);
  main_thread.join();
  const std::vector<std::uint64_t> totals = drainTotals(mailbox);
  ASSERT_EQ(totals.size(), 64u);
  EXPECT_EQ(totals.front(), 1u);
  EXPECT_EQ(totals.back(), 64u);
}

TEST(AppMailbox, ARefusedMessageStaysTheCallersAndQueuedOnesGoWithTheMailbox) {
  CountingAllocator allocator;
  // Each message owns a 300-byte path from the counting allocator, so the live bytes tell how many
  // are still held: 64 * 300 = 19200 after the refused one is disposed of, and 0 once the mailbox
  // is destroyed.
  const std::vector<std::uint8_t> path(300, '/');
  const auto pwd = [&] {
    return SurfaceMessage{.payload = {.pwd_change = *WriteRequest::init(allocator, path)},
                          .tag = SurfaceMessage::Tag::pwd_change};
  };
  {
    // No callback is set, so these pushes wake nobody.
    AppMailbox mailbox({});
    for (int i = 0; i < 64; ++i) ASSERT_NE(mailbox.push({surface, 7}, pwd(), PushMode::instant()), 0u);
    const SurfaceMessage refused = pwd();
    ASSERT_EQ(mailbox.push({surface, 7}, refused, PushMode::instant()), 0u);
    // The mailbox never took this message, so it is still the caller's to free.
    dispose(refused);
    EXPECT_EQ(allocator.live_bytes, 64u * 300);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::termio
