/*
 * Drives a real search thread on a real terminal and judges it by the events it sends. Harness
 * holds the terminal, its mutex and the thread; record runs on the search thread, copies what a
 * test needs of an event and wakes the waits, which give up after 5 seconds. Output goes in under
 * the terminal's mutex, while the events have a mutex of their own. Where earlier events could
 * satisfy a wait, a test takes the count first and looks only past it. The last two tests make the
 * set-up fail and check what it leaves open.
 */
#include "surface/search/SearchThread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "support/DescriptorLimit.h"
#include "support/TestAllocators.h"
#include "terminal/Point.h"
#include "terminal/TerminalStream.h"

namespace nimbrel::surface::search {
namespace {

using namespace std::chrono_literals;
using Tag = SearchEvent::Tag;

// What an event said, copied: its payload is borrowed.
struct Seen {
  Tag tag;
  std::uint64_t total = 0;
  std::optional<std::uint64_t> selected;
  std::size_t viewport = 0;
  // Of the thread that reported it.
  std::string thread_name;
  int nice = 0;
};

// A terminal, its lock, and a search thread on them that records its events.
class Harness {
 public:
  explicit Harness(std::uint16_t cols = 20, std::uint16_t rows = 4)
      : terminal(*terminal::Terminal::init(heapAllocator(), {.cols = cols, .rows = rows})),
        stream(terminal::StreamHandler(terminal)),
        thread(*SearchThread::init(heapAllocator(), {mutex, terminal, &record, this})) {}
  ~Harness() {
    // The thread uses the terminal and the mutex until it ends, so it is joined and destroyed
    // before those members go.
    stop();
    SearchThread::destroy(thread);
  }

  void start() { handle = *thread->spawn(); }
  void stop() {
    // Nothing to join before start or after an earlier stop, so the destructor may call this again
    // when a test already has.
    if (!handle) return;
    ASSERT_TRUE(thread->stop());
    pthread_join(*handle, nullptr);
    handle.reset();
  }
  void feed(std::string_view bytes) {
    std::lock_guard lock(mutex);
    stream.nextSlice(bytes);
  }
  void search(std::string_view needle) { ASSERT_TRUE(thread->push(*SearchThread::needleMessage(heapAllocator(), needle))); }
  void select(SelectDirection direction) { ASSERT_TRUE(thread->push(SearchMessage::selectMatch(direction))); }

  // Waits, for a while at most, until the events seen so far satisfy `done`.
  bool waitFor(const std::function<bool(const std::vector<Seen>&)>& done) {
    // The predicate runs with events_mutex held, so it must not call count or seen, which lock it
    // too.
    std::unique_lock lock(events_mutex);
    return changed.wait_for(lock, 5s, [&] { return done(events); });
  }
  // Waits for an event of `tag` after the first `from` events.
  std::optional<Seen> next(Tag tag, std::size_t from) {
    std::optional<Seen> found;
    waitFor([&](const std::vector<Seen>& seen) {
      for (std::size_t i = from; i < seen.size(); ++i) {
        // No break here: the latest event of the tag wins, not the first after `from`.
        if (seen[i].tag == tag) found = seen[i];
      }
      return found.has_value();
    });
    return found;
  }
  std::size_t count() {
    std::lock_guard lock(events_mutex);
    return events.size();
  }
  std::vector<Seen> seen() {
    std::lock_guard lock(events_mutex);
    return events;
  }

  // Members are built in this order: the stream needs the terminal, and the thread needs the mutex
  // and the terminal. The events come later still, which holds because nothing is recorded before
  // start.
  std::mutex mutex;
  terminal::Terminal terminal;
  terminal::TerminalStream<terminal::StreamHandler> stream;
  SearchThread* thread;
  std::optional<pthread_t> handle;

 private:
  static void record(const SearchEvent& event, void* self) noexcept {
    auto& harness = *static_cast<Harness*>(self);
    std::lock_guard lock(harness.events_mutex);
    Seen seen{event.tag, event.total, std::nullopt, event.viewport != nullptr ? event.viewport->size() : 0, "", 0};
    if (event.selected) seen.selected = event.selected->index;
    // Name and nice value are read here because record runs on the search thread, so they are that
    // thread's own. A Linux thread name takes at most 16 bytes with its final zero.
    std::array<char, 16> name{};
    pthread_getname_np(pthread_self(), name.data(), name.size());
    seen.thread_name = name.data();
    errno = 0;
    seen.nice = getpriority(PRIO_PROCESS, id_t(gettid()));
    harness.events.push_back(seen);
    harness.changed.notify_all();
  }

  std::mutex events_mutex;
  std::condition_variable changed;
  std::vector<Seen> events;
};

// The last total decides: totals 1 and then 2, with a finished anywhere among them, are true for 2
// and false for 1.
bool finishedWith(const std::vector<Seen>& seen, std::uint64_t total) {
  std::optional<std::uint64_t> last_total;
  bool finished = false;
  for (const Seen& event : seen) {
    if (event.tag == Tag::total_matches) last_total = event.total;
    if (event.tag == Tag::finished) finished = true;
  }
  return finished && last_total == total;
}

TEST(SearchThreadTest, ReportsTotalsViewportAndEndOfWork) {
  Harness h;
  // The needle occurs twice, in different case, on the first two of 4 rows, so the total and the
  // viewport both count 2.
  h.feed("hello\r\nHeLLo world\r\nworld");
  h.start();
  h.search("hello");
  ASSERT_TRUE(h.waitFor([](const auto& seen) { return finishedWith(seen, 2); }));
  const auto viewport = h.next(Tag::viewport_matches, 0);
  ASSERT_TRUE(viewport);
  EXPECT_EQ(viewport->viewport, 2u);
  EXPECT_EQ(viewport->thread_name, "search");
  errno = 0;
  const int own = getpriority(PRIO_PROCESS, id_t(gettid()));
  // The thread inherits the nice value of the test that starts it: from 0 it goes to 10, from 15
  // it stays at 15.
  EXPECT_EQ(viewport->nice, std::max(own, 10)) << "below the io and renderer threads";

  // A needle that differs only in case changes nothing.
  const std::size_t before = h.count();
  h.search("HELLO");
  // Sent after the needle through the same mailbox, so the event of this selection shows that the
  // needle was handled before it.
  h.select(SelectDirection::next);
  const auto selected = h.next(Tag::selected_match, before);
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->selected, 0u);
  std::size_t finished = 0;
  for (const Seen& event : h.seen()) {
    finished += event.tag == Tag::finished;
    // Ending a search sends a total of 0, so a search made anew would show up here.
    EXPECT_FALSE(event.tag == Tag::total_matches && event.total == 0) << "the search was not made again";
  }
  EXPECT_EQ(finished, 1u) << "the same search goes on, and finishes once";
}

TEST(SearchThreadTest, AnEmptyNeedleEndsTheSearchButNotTheThread) {
  Harness h;
  h.feed("abc abc");
  h.start();
  h.search("abc");
  ASSERT_TRUE(h.waitFor([](const auto& seen) { return finishedWith(seen, 2); }));
  const std::size_t before = h.count();
  h.search("");
  // The three events are those endSearch sends, in its order: a total of 0, no selection, an empty
  // viewport list.
  ASSERT_TRUE(h.waitFor([&](const std::vector<Seen>& seen) { return seen.size() >= before + 3; }));
  const std::vector<Seen> seen = h.seen();
  EXPECT_EQ(seen[before].tag, Tag::total_matches);
  EXPECT_EQ(seen[before].total, 0u);
  EXPECT_EQ(seen[before + 1].tag, Tag::selected_match);
  EXPECT_FALSE(seen[before + 1].selected);
  EXPECT_EQ(seen[before + 2].tag, Tag::viewport_matches);
  EXPECT_EQ(seen[before + 2].viewport, 0u);

  // "abc abc" holds this needle once, across the space. Events before the count are left out, or
  // the first search's finished would pass for this one's.
  h.search("c a");
  ASSERT_TRUE(h.waitFor([&](const auto& events) {
    return finishedWith(std::vector<Seen>(events.begin() + std::ptrdiff_t(before), events.end()), 1);
  }));
  h.stop();
  // stop has joined the thread, so no event can follow quit.
  EXPECT_EQ(h.seen().back().tag, Tag::quit);
}

TEST(SearchThreadTest, SelectingAMatchAboveTheViewportScrollsItIntoView) {
  Harness h(20, 3);
  std::string output = "target\r\n";
  // 50 lines of filler on 3 rows leave the match far above the viewport.
  for (int i = 0; i < 50; ++i) output += "filler\r\n";
  h.feed(output);
  h.start();
  h.search("target");
  ASSERT_TRUE(h.waitFor([](const auto& seen) { return finishedWith(seen, 1); }));
  const std::size_t before = h.count();
  h.select(SelectDirection::next);
  ASSERT_TRUE(h.next(Tag::selected_match, before));
  // The thread is still running, so the terminal is read under its mutex. The scroll is already
  // done: select makes it before report sends the event awaited above.
  std::lock_guard lock(h.mutex);
  const terminal::PageList& pages = h.terminal.screen().pages;
  const terminal::Pin top = pages.topLeftPin(terminal::point::Tag::viewport);
  EXPECT_EQ(pages.pointFromPin(terminal::point::Tag::screen, top)->y, 0u) << "the match's row shows first";
  EXPECT_TRUE(h.terminal.screen().dirty);
}

TEST(SearchThreadTest, AFullMailboxHoldsTheNextSearchUntilTheThreadTakesOne) {
  Harness h;
  // The thread is not started yet, so nothing is popped and these messages fill the mailbox.
  for (int i = 0; i < 64; ++i) h.select(SelectDirection::next);
  std::atomic<bool> pushed = false;
  std::thread pusher([&] {
    h.search("x");
    pushed = true;
  });
  // Gives the pusher time to reach the full mailbox. A slow machine can make the check below pass
  // too early, but not fail.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(pushed) << "a 65th message waits for room";
  h.start();
  pusher.join();
  EXPECT_TRUE(pushed);
}

TEST(SearchThreadTest, ResetsAndScreenSwitchesDuringASearchRunClean) {
  Harness h(30, 5);
  std::string output;
  for (int i = 0; i < 400; ++i) output += "some text with a needle in it\r\n";
  h.feed(output);
  h.start();
  h.search("needle");
  // Output that switches screens and resets the terminal, with selections
  // in between: the alternate screen's search loses its screen to the reset.
  for (int round = 0; round < 40; ++round) {
    h.feed("\x1b[?1049hneedle on the alternate screen\r\nneedle");
    h.select(SelectDirection::next);
    // Even rounds reset the terminal while the alternate screen is active; odd rounds switch back
    // to the primary.
    h.feed(round % 2 == 0 ? "\x1b" "c" : "\x1b[?1049l");
    // A line is 31 bytes with its ending, so this feeds 96 whole lines and the start of another.
    h.feed(output.substr(0, 3000));
    h.select(SelectDirection::previous);
    // Rounds 0, 8, 16, 24 and 32 pause for longer than the 24 ms refresh, so that the timer gets
    // to feed the search between changes.
    if (round % 8 == 0) std::this_thread::sleep_for(30ms);
  }
  h.search("in it");
  // Stopped without waiting for the new search, so the thread may have to end with work under way.
  h.stop();
  EXPECT_EQ(h.seen().back().tag, Tag::quit);
}

// The loop takes two descriptors and each handle one: with three free, the
// stop handle fails, and the wakeup handle and the loop's two go with it.
TEST(SearchThreadTest, AFailedStopHandleClosesWhatTheSetUpOpened) {
  terminal::Terminal terminal = *terminal::Terminal::init(heapAllocator(), {.cols = 4, .rows = 2});
  std::mutex mutex;
  EXPECT_EQ(nimbrel::testing::setUpUnderLimit(
                3, [&] { return SearchThread::init(heapAllocator(), {mutex, terminal, nullptr, nullptr}); }),
            "MachPortAllocFailed +0");
}

TEST(SearchThreadTest, AFailedStateAllocationClosesTheLoopAndHandles) {
  terminal::Terminal terminal = *terminal::Terminal::init(heapAllocator(), {.cols = 4, .rows = 2});
  std::mutex mutex;
  nimbrel::testing::FailingAllocator failing(1);
  // Counted after the terminal is set up, so that only what init opens can make a difference.
  const std::size_t before = nimbrel::testing::openDescriptors();
  const Result<SearchThread*> thread = SearchThread::init(failing, {mutex, terminal, nullptr, nullptr});
  ASSERT_FALSE(thread);
  EXPECT_EQ(thread.error(), Error::OutOfMemory);
  EXPECT_EQ(nimbrel::testing::openDescriptors(), before);
}

}  // namespace
}  // namespace nimbrel::surface::search
