#include "tui/Tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "support/ChildRun.h"
#include "support/LogCapture.h"
#include "support/PtyTerminal.h"

namespace nimbrel::tui {
namespace {

using nimbrel::testing::PtyTerminal;

// Writes `text` to the terminal at once.
bool say(Tty& tty, std::string_view text) { return tty.writer.write(text) && tty.writer.flush(); }

// Runs `body` on the controlling terminal made raw; its result, or 2 when
// the terminal could not be opened.
template <class Body>
int onRawTerminal(Body body) {
  char buffer[256];
  Result<Tty> tty = Tty::init(buffer);
  return tty ? body(*tty) : 2;
}

// Reads exactly `count` bytes from the terminal.
std::string readBytes(int descriptor, std::size_t count) {
  std::string bytes;
  char byte;
  while (bytes.size() < count && ::read(descriptor, &byte, 1) == 1) bytes += byte;
  return bytes;
}

TEST(Tty, RawModeDeliversKeysAsTypedWithoutEcho) {
  PtyTerminal terminal;
  terminal.start([] {
    return onRawTerminal([](Tty& tty) {
      say(tty, "ready\n");
      const std::string typed = readBytes(tty.descriptor(), 3);
      std::string shown = "got";
      for (const char byte : typed) shown += fmt::format(" {:02x}", static_cast<unsigned char>(byte));
      say(tty, shown + "\n");
      tty.deinit();
      return 0;
    });
  });
  // Output is not translated: the line feed comes alone.
  ASSERT_EQ(terminal.waitFor("ready\n"), "ready\n");
  terminal.type("\x03\r" "a");
  // Nothing typed is echoed: the answer follows at once.
  EXPECT_EQ(terminal.waitFor("\n"), "got 03 0d 61\n");
  EXPECT_EQ(terminal.finish(), 0);
}

TEST(Tty, DeinitGivesTheTerminalBackAsItWas) {
  PtyTerminal terminal;
  const std::string before = nimbrel::testing::sttySettings(terminal.deviceName());
  terminal.start([] {
    return onRawTerminal([](Tty& tty) {
      say(tty, "raw\n");
      readBytes(tty.descriptor(), 1);
      tty.deinit();
      say(tty, "restored\n");
      readBytes(tty.descriptor(), 1);
      return 0;
    });
  });
  ASSERT_FALSE(terminal.waitFor("raw\n").empty());
  const std::string raw = nimbrel::testing::sttySettings(terminal.deviceName());
  terminal.type("x");
  ASSERT_FALSE(terminal.waitFor("restored").empty());
  const std::string after = nimbrel::testing::sttySettings(terminal.deviceName());
  terminal.type("\n");
  EXPECT_EQ(terminal.finish(), 0);
  EXPECT_NE(raw, before);
  EXPECT_EQ(after, before);
}

TEST(Tty, DrawsOnTheTerminalWhateverTheStandardStreams) {
  PtyTerminal terminal;
  terminal.start([] {
    // Standard input and output are /dev/null; standard error goes too.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    return onRawTerminal([](Tty& tty) {
      say(tty, "drawn\n");
      tty.deinit();
      return 0;
    });
  });
  EXPECT_EQ(terminal.waitFor("drawn\n"), "drawn\n");
  EXPECT_EQ(terminal.finish(), 0);
}

TEST(Tty, FailsWithoutAControllingTerminal) {
  const nimbrel::testing::ChildEnd end = nimbrel::testing::runInChild([] {
    ::setsid();  // a new session has no controlling terminal
    char buffer[64];
    const Result<Tty> tty = Tty::init(buffer);
    std::fprintf(stderr, "%s", tty ? "opened" : std::string(errorName(tty.error())).c_str());
  });
  EXPECT_EQ(end.error_output, "NoDevice");
}

TEST(Tty, TheAttributeCallsMapTheirErrors) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  EXPECT_EQ(readAttributes(pipe_ends[0]), fail(Error::NotATerminal));
  EXPECT_EQ(applyAttributes(pipe_ends[0], termios{}), fail(Error::NotATerminal));
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  EXPECT_EQ(readAttributes(pipe_ends[0]), fail(Error::Unexpected));  // closed: EBADF
}

// The raw attributes are what the C library's own cfmakeraw makes.
TEST(Tty, RawAttributesAreTheCLibrarysRawMode) {
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    termios attributes;
    auto* const bytes = reinterpret_cast<unsigned char*>(&attributes);
    for (std::size_t i = 0; i < sizeof attributes; ++i) bytes[i] = static_cast<unsigned char>(random());
    termios expected = attributes;
    ::cfmakeraw(&expected);
    const termios raw = rawAttributes(attributes);
    EXPECT_EQ(raw.c_iflag, expected.c_iflag);
    EXPECT_EQ(raw.c_oflag, expected.c_oflag);
    EXPECT_EQ(raw.c_cflag, expected.c_cflag);
    EXPECT_EQ(raw.c_lflag, expected.c_lflag);
    EXPECT_EQ(0, std::memcmp(raw.c_cc, expected.c_cc, sizeof raw.c_cc));
    EXPECT_EQ(::cfgetispeed(&raw), ::cfgetispeed(&attributes));
    EXPECT_EQ(::cfgetospeed(&raw), ::cfgetospeed(&attributes));
  }
}

TEST(Tty, AFailedRestoreIsLoggedAndPassedOver) {
  PtyTerminal terminal;
  terminal.start([] {
    ::signal(SIGHUP, SIG_IGN);
    return onRawTerminal([](Tty& tty) {
      nimbrel::testing::LogCapture log({.stderr_ = true});
      say(tty, "hang up\n");
      // The read ends when the other side is gone; then the terminal's
      // attributes can no longer be set.
      if (!readBytes(tty.descriptor(), 1).empty()) return 4;
      tty.deinit();
      return log.lines() == std::vector<std::string>{"error: couldn't restore terminal: error.ProcessOrphaned"} ? 0 : 3;
    });
  });
  ASSERT_FALSE(terminal.waitFor("hang up\n").empty());
  terminal.hangUp();
  EXPECT_EQ(terminal.finish(), 0);
}

// What the storm's callback saw last, and the lock it shares with the
// thread that handles events, as an event queue's would be.
struct SizeWatch {
  explicit SizeWatch(int descriptor) : descriptor(descriptor) {}

  int descriptor;
  std::mutex queue_lock;
  std::atomic<std::uint32_t> seen{0};

  static std::uint32_t current(int descriptor) {
    winsize size{};
    ::ioctl(descriptor, TIOCGWINSZ, &size);
    return std::uint32_t(size.ws_row) << 16 | size.ws_col;
  }

  static void changed(void* context) noexcept {
    auto& watch = *static_cast<SizeWatch*>(context);
    const std::uint32_t size = current(watch.descriptor);
    std::lock_guard guard(watch.queue_lock);
    watch.seen.store(size);
  }
};

// While size changes arrive as fast as the terminal can send them, the
// interface's thread takes the lock the callback needs and registers and
// retires callbacks; nothing waits forever, and the last size is seen.
TEST(Tty, ASizeChangeStormNeitherDeadlocksNorLosesTheLastSize) {
  PtyTerminal terminal;
  terminal.start([] {
    return onRawTerminal([](Tty& tty) {
      SizeWatch watch(tty.descriptor());
      Result<WinsizeRegistration> registered = Tty::notifyWinsize({&watch, &SizeWatch::changed});
      if (!registered) return 3;
      say(tty, "storm\n");
      // The storm's signals interrupt the look for typed input: EINTR is
      // not a key.
      pollfd typed{tty.descriptor(), POLLIN, 0};
      int ready;
      while ((ready = ::poll(&typed, 1, 0)) == 0 || (ready < 0 && errno == EINTR)) {
        {
          std::lock_guard guard(watch.queue_lock);
          std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        Result<WinsizeRegistration> other = Tty::notifyWinsize({&watch, [](void*) noexcept {}});
        if (!other) return 4;
      }
      if (ready < 0) return 5;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (watch.seen.load() != SizeWatch::current(tty.descriptor()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      const std::uint32_t seen = watch.seen.load();
      say(tty, fmt::format("last {} {}\n", seen >> 16, seen & 0xffff));
      registered->retire();
      tty.deinit();
      return 0;
    });
  });
  ASSERT_FALSE(terminal.waitFor("storm\n").empty());
  std::mt19937 random(3);
  for (int change = 0; change < 500; ++change) {
    terminal.resize({std::uint16_t(10 + random() % 50), std::uint16_t(10 + random() % 150)});
  }
  terminal.resize({37, 91});
  terminal.type("d");
  EXPECT_EQ(terminal.waitFor("\n"), "last 37 91\n");
  EXPECT_EQ(terminal.finish(), 0);
}

}  // namespace
}  // namespace nimbrel::tui
