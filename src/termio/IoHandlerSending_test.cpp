// The handler's sends into full mailboxes: the thread feeding the stream
// lets go of the terminal lock while it waits for room, so that the threads
// that drain the mailboxes (and anyone else) can take it, and holds it again
// when the send is done; once the surface is stopping it gives up instead.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "support/LogCapture.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// True once `done` holds, false when it has not within a few seconds.
bool within(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

void fillIo(IoStreamTerminal& t) {
  for (int i = 0; i < 64; ++i) t.io.send(IoMessage{.focused = {.focused = true}}, nullptr);
}

void fillApp(IoStreamTerminal& t) {
  const SurfaceMessage scrollbar{.payload = {.scrollbar = {}}, .tag = SurfaceMessage::Tag::scrollbar};
  for (int i = 0; i < 64; ++i) ASSERT_NE(t.app.push({nullptr, 1}, scrollbar, PushMode::instant()), 0u);
}

// A thread that feeds the stream holding the terminal lock, as the io side
// does, and keeps holding it after the feed until told to let go. It holds
// the lock once constructed, so no other thread can take it before the
// feeder lets go of it.
class Feeder {
 public:
  Feeder(IoStreamTerminal& t, std::string bytes)
      : thread_([&t, bytes = std::move(bytes), this] {
          std::unique_lock lock(t.renderer_state);
          locked = true;
          t.stream.nextSlice(bytes);
          fed = true;
          while (!may_unlock) std::this_thread::yield();
        }) {
    // Within the watchdog's time, or the first check fails on its own.
    (void)within([this] { return locked.load(); });
  }
  ~Feeder() {
    may_unlock = true;
    thread_.join();
  }

  std::atomic<bool> locked{false};
  std::atomic<bool> fed{false};
  std::atomic<bool> may_unlock{false};

 private:
  std::thread thread_;
};

// Waits until the mailbox is full and the feeder waits for room for one more
// message, then takes the terminal lock at once: the feeder must have let go
// of it to wait. False when the feeder never waited, or waits holding the
// lock.
template <class Mailbox>
bool takeWhileTheFeederWaits(Mailbox& mailbox, std::mutex& renderer_state) {
  return within([&] { return mailbox.backlog() == 65; }) && renderer_state.try_lock();
}

TEST(IoHandlerSending, AReplyToAFullIoMailboxWaitsWithoutTheTerminalLock) {
  IoStreamTerminal t;
  fillIo(t);
  Feeder feeder(t, "\x1b[c");
  ASSERT_TRUE(takeWhileTheFeederWaits(t.io, t.renderer_state)) << "the feeder kept the terminal lock while it waited";
  EXPECT_FALSE(feeder.fed);
  t.renderer_state.unlock();
  ASSERT_EQ(textOf(*t.io.pop()), "focused true");
  ASSERT_TRUE(within([&] { return feeder.fed.load(); })) << "one pop made no room for the reply";
  EXPECT_FALSE(t.renderer_state.try_lock()) << "the feeder went on without the terminal lock";
  feeder.may_unlock = true;
  const std::vector<std::string> queued = t.ioMessages();
  ASSERT_EQ(queued.size(), 64u);
  EXPECT_EQ(queued.back(), "write_stable ESC[?62;22;52c");
}

TEST(IoHandlerSending, OnceTheSurfaceIsStoppingAReplyToAFullIoMailboxIsDropped) {
  IoStreamTerminal t;
  fillIo(t);
  testing::LogCapture captured;
  {
    Feeder feeder(t, "\x1b[c\x1b[5n");
    ASSERT_TRUE(takeWhileTheFeederWaits(t.io, t.renderer_state));
    t.stopping = true;
    t.renderer_state.unlock();
    ASSERT_TRUE(within([&] { return feeder.fed.load(); })) << "the feeder still waits";
  }
  EXPECT_THAT(captured.lines(), ElementsAre("warning(io_handler): surface is stopping, dropping io message",
                                            "warning(io_handler): surface is stopping, dropping io message"));
  const std::vector<std::string> queued = t.ioMessages();
  ASSERT_EQ(queued.size(), 64u);
  EXPECT_EQ(queued.back(), "focused true") << "nothing was queued";
  EXPECT_TRUE(t.handler().writer_messaged);
}

TEST(IoHandlerSending, ABellToAFullAppMailboxWaitsWithoutTheTerminalLock) {
  IoStreamTerminal t;
  fillApp(t);
  Feeder feeder(t, "\x07");
  ASSERT_TRUE(takeWhileTheFeederWaits(t.app, t.renderer_state)) << "the feeder kept the terminal lock while it waited";
  EXPECT_FALSE(feeder.fed);
  t.renderer_state.unlock();
  ASSERT_TRUE(t.app.pop());
  ASSERT_TRUE(within([&] { return feeder.fed.load(); })) << "one pop made no room for the bell";
  EXPECT_FALSE(t.renderer_state.try_lock()) << "the feeder went on without the terminal lock";
  feeder.may_unlock = true;
  const std::vector<std::string> queued = t.surfaceMessages();
  ASSERT_EQ(queued.size(), 64u);
  EXPECT_EQ(queued.back(), "ring_bell");
}

TEST(IoHandlerSending, DirectoryAndTitleMessagesToAFullAppMailboxAreAllDeliveredInOrder) {
  IoStreamTerminal t;
  fillApp(t);
  // Three messages, each waiting for room: the directory, the title it
  // becomes, then the program's own title.
  Feeder feeder(t, "\x1b]7;file://localhost/tmp\x07\x1b]2;mine\x07");
  for (int pops = 0; pops < 3; ++pops) {
    // The consumer is blocked until another thread had the terminal lock.
    ASSERT_TRUE(takeWhileTheFeederWaits(t.app, t.renderer_state)) << "the feeder kept the terminal lock while it waited";
    t.renderer_state.unlock();
    ASSERT_TRUE(t.app.pop());
  }
  ASSERT_TRUE(within([&] { return feeder.fed.load(); })) << "three pops made no room for three messages";
  feeder.may_unlock = true;
  const std::vector<std::string> queued = t.surfaceMessages();
  ASSERT_EQ(queued.size(), 64u);
  EXPECT_THAT(std::vector(queued.end() - 3, queued.end()),
              ElementsAre("pwd_change /tmp", "set_title /tmp", "set_title mine"));
}

TEST(IoHandlerSending, OnceTheSurfaceIsStoppingABellToAFullAppMailboxIsDropped) {
  IoStreamTerminal t;
  fillApp(t);
  t.stopping = true;
  testing::LogCapture captured;
  t.feed("\x07");
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning(io_handler): surface is stopping, dropping surface message tag=ring_bell"));
  const std::vector<std::string> queued = t.surfaceMessages();
  ASSERT_EQ(queued.size(), 64u);
  EXPECT_EQ(queued.back(), "scrollbar");
}

TEST(IoHandlerSending, ACommandsStartReachesTheSurfaceBeforeTheTerminalMarksOutput) {
  constexpr std::uint8_t prompt_content = 2;
  IoStreamTerminal t;
  t.feed("\x1b]133;A\x07");
  fillApp(t);
  {
    Feeder feeder(t, "$\x1b]133;C\x07");
    // Taken once the feeder has printed and waits for room for the message.
    ASSERT_TRUE(within([&] {
      if (!t.renderer_state.try_lock()) return false;
      if (t.screen().cursor.x == 1) return true;
      t.renderer_state.unlock();
      return false;
    }));
    EXPECT_EQ(t.screen().cursor.semantic_content, prompt_content) << "the terminal was marked before the message";
    t.renderer_state.unlock();
    ASSERT_TRUE(t.app.pop());
    ASSERT_TRUE(within([&] { return feeder.fed.load(); }));
  }
  EXPECT_EQ(t.screen().cursor.semantic_content, 0);
  EXPECT_EQ(t.surfaceMessages().back(), "start_command");
}

// A palette reset tells of each entry in turn; the defaults may change while
// a message waits for room, and what is told is read after that.
TEST(IoHandlerSending, EachEntryOfAPaletteResetIsReadAfterTheMessageBeforeIt) {
  IoStreamTerminal t;
  t.feed("\x1b]4;3;#eeeeee;7;#ffffff\x07");
  (void)t.surfaceMessages();
  fillApp(t);
  {
    Feeder feeder(t, "\x1b]104\x07");
    // Taken once entry 3 is reset and its message waits.
    ASSERT_TRUE(within([&] {
      if (!t.renderer_state.try_lock()) return false;
      if (!t.terminal->colors.changed.test(3)) return true;
      t.renderer_state.unlock();
      return false;
    }));
    EXPECT_TRUE(t.terminal->colors.changed.test(7));
    t.terminal->colors.default_palette[7] = {1, 2, 3};
    t.renderer_state.unlock();
    ASSERT_TRUE(t.app.pop());
    ASSERT_TRUE(takeWhileTheFeederWaits(t.app, t.renderer_state));
    t.renderer_state.unlock();
    ASSERT_TRUE(t.app.pop());
    ASSERT_TRUE(within([&] { return feeder.fed.load(); }));
  }
  const std::vector<std::string> queued = t.surfaceMessages();
  ASSERT_EQ(queued.size(), 64u);
  EXPECT_EQ(queued.back(), "color_change palette 7 #010203");
  EXPECT_EQ(t.terminal->colors.palette[7], (terminal::Rgb{1, 2, 3}));
}

}  // namespace
}  // namespace nimbrel::termio
