// The inspector changes nothing of what the terminal becomes: the io stream
// fed through the inspector's per-byte path leaves the terminal as the bulk
// path does, whatever the recorder's memory does. And what it records is
// reached only under the terminal lock.

#include "inspector/Inspector.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <mutex>
#include <random>
#include <string>

#include "inspector/TestInspector.h"
#include "support/ChildRun.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/TestLibvtermCorpus.h"
#include "termio/TestIoStream.h"

namespace nimbrel::inspector {
namespace {

using testing::InspectedTermio;
using Inspect = InspectedTermio::Inspect;

// Feeds both the same cuts of `input`, at most `max_cut` bytes each; the
// whole at once when `max_cut` covers it.
void feedBoth(InspectedTermio& inspected, InspectedTermio& plain, std::string_view input, std::mt19937& rng,
              std::size_t max_cut) {
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t cut =
        max_cut >= input.size() ? input.size() : std::uniform_int_distribution<std::size_t>(1, max_cut)(rng);
    inspected.feed(input.substr(at, cut));
    plain.feed(input.substr(at, cut));
    at += cut;
  }
}

TEST(Inspector, TheLibvtermCorpusLeavesTheSameTerminalWithTheInspectorOpen) {
  std::mt19937 rng(59);
  for (const auto& [cols, rows] : {std::pair<std::uint16_t, std::uint16_t>{80, 24}, {1000, 60}}) {
    for (const terminal::LibvtermCase& c : terminal::libvterm_corpus) {
      for (const std::size_t max_cut : {c.bytes.size(), std::size_t(7), std::size_t(1)}) {
        SCOPED_TRACE(fmt::format("{}x{}: {}, cuts of at most {}", cols, rows, c.name, max_cut));
        InspectedTermio inspected(cols, rows, Inspect::yes);
        InspectedTermio plain(cols, rows, Inspect::no);
        inspected.change([](Inspector::Locked& locked) { locked.vt_excluded = {}; });
        feedBoth(inspected, plain, c.bytes, rng, max_cut);
        EXPECT_EQ(termio::stateOf(inspected.terminal), termio::stateOf(plain.terminal));
      }
    }
  }
}

// Sequences of every kind the recorder stores, with texts and metadata.
constexpr std::string_view recorded_input =
    "ab\x1b[2;3Hc\x1b]0;title\x07\x1b]8;id=1;http://x\x1b\\link\x1b]8;;\x1b\\\x1b(0q\x1b(B"
    "\x1bP$qm\x1b\\\x1b_Gq=2\x1b\\\x1b[?1049h\x1b[1;31mx\x1b[?1049l\x1b#8\x1b]9;4;1;42\x07";

TEST(Inspector, ARecorderThatRunsOutOfMemoryLeavesTheTerminalAlone) {
  nimbrel::testing::LogCapture captured;
  nimbrel::testing::CountingAllocator counting;
  {
    InspectedTermio inspected(20, 6, Inspect::yes, counting);
    inspected.feed(recorded_input);
  }
  ASSERT_GT(counting.allocations, 20u);
  EXPECT_EQ(counting.live_bytes, 0u);
  InspectedTermio plain(20, 6, Inspect::no);
  plain.feed(recorded_input);
  const std::string expected = termio::stateOf(plain.terminal);

  for (const bool fail_after : {false, true}) {
    for (std::size_t fail_at = 1; fail_at <= counting.allocations; ++fail_at) {
      SCOPED_TRACE(fmt::format("allocation {}{}", fail_at, fail_after ? " and after" : ""));
      nimbrel::testing::FailingAllocator failing(fail_at, fail_after);
      {
        InspectedTermio inspected(20, 6, Inspect::yes, failing);
        inspected.feed(recorded_input);
        EXPECT_EQ(termio::stateOf(inspected.terminal), expected);
        if (inspected.inspector != nullptr) {
          // Each lost event took its number: the stored ones are numbered as
          // in the run that lost none.
          const std::vector<testing::Recorded> events = inspected.events();
          for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LT(events[i - 1].seq, events[i].seq);
        }
      }
      EXPECT_EQ(failing.live_bytes, 0u);
    }
  }
}

TEST(Inspector, AnEventLostForMemoryIsLoggedWithTheAction) {
  // The recorder's allocations: the two rings' storage, the inspector, then
  // per event the event and its arena's block.
  nimbrel::testing::FailingAllocator failing(4);
  InspectedTermio t(20, 6, Inspect::yes, failing);
  nimbrel::testing::LogCapture captured;
  t.feed("\x1b[2J\x1b[H");
  EXPECT_THAT(captured.lines(),
              ::testing::ElementsAre(
                  "warning(stream): error handling action manually err=error.OutOfMemory "
                  "action=terminal.Parser.Action{ .csi_dispatch = .{ .intermediates = {  }, .params = { 2 }, "
                  ".params_sep = .{ .mask = 0 }, .final = 74 } }"));
  EXPECT_EQ(t.events(), (std::vector<testing::Recorded>{{2, VtEvent::Kind::csi, "H"}}));
}

TEST(Inspector, ACreateThatRunsOutOfMemoryLeavesNothingBehind) {
  std::mutex terminal_lock;
  for (std::size_t fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    nimbrel::testing::FailingAllocator failing(fail_at);
    {
      Result<InspectorPtr> made = Inspector::create(failing, terminal_lock);
      if (made) {
        EXPECT_EQ((*made)->key_events.capacity(), 2u);
        const std::unique_lock held(terminal_lock);
        EXPECT_EQ((*made)->locked(held).vt_events.capacity(), 2u);
        break;
      }
      EXPECT_EQ(made.error(), Error::OutOfMemory);
    }
    EXPECT_EQ(failing.live_bytes, 0u);
  }
}

// A child process reaches the inspector's state through a lock on the
// terminal lock or on another mutex, held or not.
nimbrel::testing::ChildEnd reachStateInAChild(bool hold_the_terminal_lock, bool other_mutex) {
  return nimbrel::testing::runInChild([&] {
    setLogDestinations({.stderr_ = true, .journal = false});
    std::mutex terminal_lock;
    std::mutex other;
    const InspectorPtr inspector = *Inspector::create(heapAllocator(), terminal_lock);
    std::unique_lock lock(other_mutex ? other : terminal_lock, std::defer_lock);
    if (hold_the_terminal_lock) lock.lock();
    (void)inspector->locked(lock).vt_paused;
  });
}

// Without gtest's death tests, whose pattern matching hangs under the
// address sanitizer here.
TEST(Inspector, ItsStateIsReachedOnlyUnderTheTerminalLock) {
  const std::string message = "error(inspector): inspector state reached without the terminal lock\n";
  const auto ended = [](const nimbrel::testing::ChildEnd& end) { return std::pair(end.error_output, end.signal); };
  EXPECT_EQ(ended(reachStateInAChild(true, false)), std::pair(std::string(), 0));
  EXPECT_EQ(ended(reachStateInAChild(false, false)), std::pair(message, SIGABRT)) << "not held";
  EXPECT_EQ(ended(reachStateInAChild(true, true)), std::pair(message, SIGABRT)) << "another lock";
}

}  // namespace
}  // namespace nimbrel::inspector
