/*
 * Exercises logging from the log() template down to the backend. Most tests install a LogCapture,
 * log through the public functions, then compare the captured standard-error lines and journal
 * entries with what was expected. Two argument types with their own fmt formatters make formatting
 * observable: one counts its calls, the other logs from inside the formatter. Later tests replace
 * the captured backend with one that refuses writes, or with the system backend while descriptor 2
 * points at a temporary file. Destinations and backend are process-wide, so each test sets its
 * own.
 */
#include "platform/log/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "support/LogCapture.h"

namespace nimbrel {
namespace {

using platform::LogType;
using testing::JournalEntry;
using testing::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// An argument that counts how often it is formatted.
struct Counted {
  // A pointer, because the formatter receives Counted by value: each copy still increments the
  // test's own counter.
  int* formats;
};

// An argument that logs while it is being formatted.
struct LogsWhenFormatted {};

}  // namespace
}  // namespace nimbrel

template <>
struct fmt::formatter<nimbrel::Counted> {
  // Consumes no format specification, so the argument works with a plain "{}".
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  auto format(nimbrel::Counted counted, fmt::format_context& ctx) const {
    ++*counted.formats;
    return fmt::format_to(ctx.out(), "counted");
  }
};

template <>
struct fmt::formatter<nimbrel::LogsWhenFormatted> {
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  auto format(nimbrel::LogsWhenFormatted, fmt::format_context& ctx) const {
    // Runs while the outer message is being formatted. On the standard-error path this thread then
    // already holds the lock, and the nested call takes it again. The nested line has a
    // StandardErrorWriter of its own, and the outer text so far, "warning(outer): value=", is 22
    // characters and still sits in the outer 64-byte buffer, so the two lines do not mix.
    nimbrel::log(nimbrel::Level::info, "inner", "nested");
    return fmt::format_to(ctx.out(), "outer");
  }
};

namespace nimbrel {
namespace {

TEST(Log, WritesStandardErrorLinesByLevelAndScope) {
  struct Case {
    Level level;
    Scope scope;
    std::string expected;
  };
  const Case cases[] = {
      {Level::error, defaultScope, "error: failed to initialize nimbrel error=error.OutOfMemory"},
      {Level::warning, defaultScope, "warning: failed to initialize nimbrel error=error.OutOfMemory"},
      {Level::info, defaultScope, "info: failed to initialize nimbrel error=error.OutOfMemory"},
      {Level::error, "os", "error(os): failed to initialize nimbrel error=error.OutOfMemory"},
      {Level::warning, "terminal_tmux",
       "warning(terminal_tmux): failed to initialize nimbrel error=error.OutOfMemory"},
      {Level::info, "os_locale", "info(os_locale): failed to initialize nimbrel error=error.OutOfMemory"},
  };
  for (const auto& [level, scope, expected] : cases) {
    // A new capture for each row, so that lines() can be compared with exactly one line.
    LogCapture captured({.stderr_ = true, .journal = false});
    log(level, scope, "failed to initialize nimbrel error={}", Error::OutOfMemory);
    EXPECT_THAT(captured.lines(), ElementsAre(expected));
  }
}

// Levels shift up by one on the way to the journal: an error is sent as a fault with priority
// LOG_CRIT, a warning as an error with LOG_ERR. A named scope appears twice, as the category and
// as a prefix of the text; the default scope gives the category "default" and no prefix.
TEST(Log, SendsTheJournalTypeCategoryAndText) {
  struct Case {
    Level level;
    Scope scope;
    JournalEntry expected;
    int priority;
  };
  const Case cases[] = {
      {Level::error, defaultScope, {LogType::fault, "default", "limit=4096"}, LOG_CRIT},
      {Level::warning, "os", {LogType::error, "os", "os: limit=4096"}, LOG_ERR},
      {Level::info, "os_locale", {LogType::info, "os_locale", "os_locale: limit=4096"}, LOG_INFO},
  };
  for (const auto& [level, scope, expected, priority] : cases) {
    LogCapture captured({.stderr_ = false, .journal = true});
    log(level, scope, "limit={}", 4096);
    EXPECT_THAT(captured.journal(), ElementsAre(expected));
    EXPECT_EQ(platform::journalPriority(expected.type), priority);
  }
}

TEST(Log, GoesOnlyToTheDestinationsThatAreOnAndFormatsNothingForNone) {
  struct Case {
    LogDestinations destinations;
    std::size_t lines;
    std::size_t journal_entries;
  };
  const Case cases[] = {
      {{.stderr_ = false, .journal = false}, 0, 0},
      {{.stderr_ = true, .journal = false}, 1, 0},
      {{.stderr_ = false, .journal = true}, 0, 1},
      {{.stderr_ = true, .journal = true}, 1, 1},
  };
  for (const auto& [destinations, lines, journal_entries] : cases) {
    LogCapture captured(destinations);
    int formats = 0;
    log(Level::info, "osc", "value={}", Counted{&formats});
    EXPECT_EQ(captured.lines().size(), lines);
    EXPECT_EQ(captured.journal().size(), journal_entries);
    // Checks for some formatting rather than an exact count, because each destination formats the
    // message for itself: with both on, the argument is formatted more than once.
    EXPECT_EQ(formats > 0, destinations.any()) << formats;
  }
}

TEST(Log, DiscardsDebugWithoutFormattingIt) {
  LogCapture captured;
  int formats = 0;
  Counted counted{&formats};
  log(Level::debug, "osc", "value={}", counted);
  // log() returns on debug before it reaches logMessage, so the direct call is what tests
  // logMessage's own check.
  logMessage(Level::debug, "osc", "value={}", fmt::make_format_args(counted));
  EXPECT_EQ(formats, 0);
  EXPECT_EQ(captured.standardError(), "");
  EXPECT_THAT(captured.journal(), IsEmpty());
}

TEST(Log, LinesOfEveryLengthArriveWholeOnOneLine) {
  // Crosses the 64-byte buffer's boundaries several times.
  for (std::size_t length = 0; length <= 200; ++length) {
    // The prefix "info(osc): " is 11 characters. At length 52 the line feed is the 64th byte and
    // flushes the buffer itself, leaving the final flush nothing to write; at length 53 the
    // message fills the buffer and the line feed goes out alone.
    LogCapture captured;
    const std::string message(length, 'x');
    log(Level::info, "osc", "{}", message);
    EXPECT_EQ(captured.standardError(), "info(osc): " + message + "\n");
    EXPECT_THAT(captured.journal(),
                ElementsAre(JournalEntry{LogType::info, "osc", "osc: " + message}));
  }
}

TEST(Log, LinesOfConcurrentThreadsNeverInterleave) {
  constexpr int threads = 8;
  constexpr int lines_per_thread = 500;
  // With its prefix, a 150-character payload makes each line about 176 bytes, which reaches the
  // backend in three pieces. Without the lock, pieces from different threads could mix, and the
  // letter per thread would show it.
  const auto payload = [](int thread) { return std::string(150, static_cast<char>('a' + thread)); };
  LogCapture captured({.stderr_ = true, .journal = false});
  std::vector<std::jthread> loggers;
  for (int t = 0; t < threads; ++t) {
    // `t` is captured by value because the loop changes it while the threads run; `payload` may be
    // a reference because the threads are joined before it goes away.
    loggers.emplace_back([t, &payload] {
      for (int i = 0; i < lines_per_thread; ++i) {
        log(Level::warning, "stream", "t={} i={} {}", t, i, payload(t));
      }
    });
  }
  // Destroying a jthread joins it, so every line has been written before the capture is read.
  loggers.clear();

  std::vector<std::string> expected;
  for (int t = 0; t < threads; ++t) {
    for (int i = 0; i < lines_per_thread; ++i) {
      expected.push_back(fmt::format("warning(stream): t={} i={} {}", t, i, payload(t)));
    }
  }
  std::vector<std::string> lines = captured.lines();
  // The order between threads is not fixed, so both sides are sorted; a lost, doubled or mixed
  // line still makes them differ.
  std::ranges::sort(lines);
  std::ranges::sort(expected);
  EXPECT_EQ(lines, expected);
}

TEST(Log, TheStandardErrorLockIsReentrant) {
  LogCapture captured({.stderr_ = true, .journal = false});
  {
    // With a plain mutex the log call below would lock it a second time on the same thread and
    // could hang.
    const auto held = lockStandardError();
    log(Level::info, "osc", "while held");
  }
  // The formatter logs again while the outer line holds the lock.
  log(Level::warning, "outer", "value={}", LogsWhenFormatted{});
  EXPECT_THAT(captured.lines(),
              UnorderedElementsAre("info(osc): while held", "info(inner): nested", "warning(outer): value=outer"));
}

TEST(Log, ThreadFailureLineIsWrittenWhateverTheDestinations) {
  LogCapture captured({.stderr_ = false, .journal = false});
  writeThreadFailureLine(Error::SystemResources);
  EXPECT_EQ(captured.standardError(), "error: SystemResources\n");
  EXPECT_THAT(captured.journal(), IsEmpty());
}

// Refuses every write and counts the attempts.
class RefusingBackend final : public LogBackend {
 public:
  void journal(LogType, std::string_view, std::string_view) noexcept override {}
  bool writeStandardError(std::string_view) noexcept override {
    ++writes;
    return false;
  }
  int writes = 0;
};

TEST(Log, AWriteErrorEndsTheLine) {
  // Declared before the capture so that it is destroyed after it: the capture has put the previous
  // backend back by the time this one goes.
  RefusingBackend refusing;
  LogCapture captured({.stderr_ = true, .journal = false});
  setLogBackend(refusing);  // the capture puts the previous backend back
  log(Level::info, "osc", "{}", std::string(300, 'x'));
  // The line is 312 bytes and would take five pieces. The first refusal clears the writer's `ok_`,
  // so later flushes drop their bytes without calling the backend.
  EXPECT_EQ(refusing.writes, 1);
}

// Points file descriptor 2 at a temporary file for the life of the object.
class RedirectedStandardError {
 public:
  // The duplicate keeps the real standard error open while descriptor 2 refers to the file;
  // without it there would be nothing to restore.
  RedirectedStandardError() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO)) {
    ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~RedirectedStandardError() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::fclose(file_);
  }

  // Descriptor 2 shares its file offset with `file_`, so pread at offset 0 is used: a plain read
  // would start at the end of what was written and move the position of later writes. A failed
  // read gives an empty string.
  std::string contents() const {
    struct stat status {};
    ::fstat(::fileno(file_), &status);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    const ssize_t read = ::pread(::fileno(file_), bytes.data(), bytes.size(), 0);
    bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
    return bytes;
  }

 private:
  std::FILE* file_;
  int saved_;
};

TEST(Log, TheSystemBackendWritesToDescriptorTwoAfterWhatStdioHolds) {
  RedirectedStandardError redirected;
  LogCapture captured({.stderr_ = true, .journal = false});
  setLogBackend(systemLogBackend());  // past the capture, to the real descriptor

  char stdio_buffer[256];
  // stderr is normally unbuffered. Full buffering makes stdio hold the first text, so it comes
  // first in the file only if the logger flushes stderr before its own write.
  std::setvbuf(stderr, stdio_buffer, _IOFBF, sizeof stdio_buffer);
  std::fputs("held by stdio\n", stderr);
  // Pushes the line past 64 bytes, so the system backend gets it in several writes.
  const std::string long_text(100, '.');
  log(Level::warning, "os", "failed to query file handle limit, may limit max windows {}", long_text);
  writeThreadFailureLine(Error::Unexpected);
  std::fflush(stderr);
  // Detaches `stdio_buffer` from stderr before the array goes out of scope; the stream would
  // otherwise keep using dead stack memory.
  std::setvbuf(stderr, nullptr, _IONBF, 0);

  EXPECT_EQ(redirected.contents(),
            "held by stdio\n"
            "warning(os): failed to query file handle limit, may limit max windows " + long_text + "\n"
            "error: Unexpected\n");
}

}  // namespace
}  // namespace nimbrel
