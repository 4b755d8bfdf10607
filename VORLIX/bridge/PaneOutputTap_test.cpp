/*
 * Drives a PaneOutputTap against real core surfaces. A test starts a pane with a shell command,
 * subscribes handlers that collect chunks, then feeds bytes or lets the child print them, and
 * waits until the collected bytes meet a condition. The fixture's install function logs each
 * installation and removal before passing it to the core, so a test can check both what
 * subscribers received and when the core's callback was set or cleared. Each subscription is
 * declared after the collector it writes to, because the handler holds a bare pointer to that
 * collector.
 */
#include "bridge/PaneOutputTap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/process/ProcessRunner.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ManualMainQueue;
using testing::TemporaryFolder;
using namespace std::chrono_literals;

// What one subscriber received, chunk by chunk; read once the deliveries
// were waited for.
class Received {
 public:
  PaneOutputTap::Handler handler() {
    return [this](PaneOutputTap::Bytes bytes) {
      // The lock lets a test read the chunks while another delivery is being appended.
      const std::lock_guard guard(lock_);
      chunks_.emplace_back(bytes.begin(), bytes.end());
    };
  }
  std::vector<std::string> chunks() const {
    const std::lock_guard guard(lock_);
    return chunks_;
  }
  std::string bytes() const {
    std::string all;
    // chunks() takes the lock and returns a copy, so the join works on one consistent snapshot.
    // Locking here as well would deadlock, since std::mutex is not recursive.
    for (const std::string& chunk : chunks()) all += chunk;
    return all;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> chunks_;
};

// The core's callback as the tap sets it: each installation and removal
// is logged, the last callback kept, and the core told.
struct Installation {
  nimbrel_surface_t surface;
  bool installed;
  friend bool operator==(const Installation&, const Installation&) = default;
};

class PaneOutputTapTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The tap removes its callbacks while the surfaces live.
    tap.reset();
    // Panes go before the last run of the queue, so that anything their end posted still runs
    // while the app and the queue exist.
    panes.clear();
    queue.runUntilIdle();
  }

  nimbrel_surface_t startPane(std::string command) {
    SurfaceConfiguration configuration;
    configuration.command = std::move(command);
    panes.push_back(SurfaceViewModel::create(*app, configuration));
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which this function cannot
    // do. The surface belongs to the pane kept in `panes` and stays valid until TearDown.
    EXPECT_NE(panes.back()->surface(), nullptr);
    return panes.back()->surface();
  }

  // A pane whose child writes nothing of its own.
  nimbrel_surface_t quietPane() { return startPane("sleep 1000"); }

  static void feed(nimbrel_surface_t surface, std::string_view bytes) {
    // A failed ASSERT leaves only this function; the calling test goes on and is still marked as
    // failed.
    ASSERT_TRUE(nimbrel_surface_feed_output(surface, bytes.data(), bytes.size()));
  }

  // Waits, in real time, until `done` holds of what was delivered.
  bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      // Main queue work runs first, then the tap's deliveries are waited for, and only then is the
      // condition checked. The queue is manual, so nothing on it would move without this call.
      queue.runUntilIdle();
      tap->waitForDeliveries();
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  // Members are destroyed in reverse order, so the queue, declared first, outlives the app, the
  // panes and the tap.
  ManualMainQueue queue;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::vector<std::shared_ptr<SurfaceViewModel>> panes;
  std::vector<Installation> installations;
  nimbrel_output_tap_cb callback = nullptr;
  void* context = nullptr;
  // Declared last, because the function it is built with writes to the members above.
  std::optional<PaneOutputTap> tap{std::in_place, [this](nimbrel_surface_t surface, void* given, nimbrel_output_tap_cb tapped) {
                                     installations.push_back({surface, tapped != nullptr});
                                     // A removal passes a null callback and leaves the last real
                                     // one in place, so that a test can call it directly with its
                                     // context.
                                     if (tapped != nullptr) {
                                       callback = tapped;
                                       context = given;
                                     }
                                     nimbrel_surface_set_output_tap(surface, given, tapped);
                                   }};
};

// sh's output through a pseudo-terminal: each line feed reaches the
// terminal as a carriage return and a line feed.
std::string seqThroughPty(int last) {
  std::string lines;
  // For `last` = 3 this gives "1\r\n2\r\n3\r\n".
  for (int i = 1; i <= last; ++i) lines += std::to_string(i) + "\r\n";
  return lines;
}

TEST_F(PaneOutputTapTest, TwoSubscribersInstallOnceAndBothGetEveryChunkInOrder) {
  // The child blocks in `read` until the test sends a line feed, so both subscribers are in place
  // before the first number. The final sleep keeps the child running after the output.
  const nimbrel_surface_t surface = startPane("/bin/sh -c 'read line; seq 1 5000; exec sleep 1000'");
  Received first, second;
  const PaneOutputTap::Subscription a = tap->subscribe(surface, first.handler());
  const PaneOutputTap::Subscription b = tap->subscribe(surface, second.handler());
  EXPECT_THAT(installations, ElementsAre(Installation{surface, true}));

  ASSERT_TRUE(nimbrel_surface_write_raw(surface, "\n", 1));
  const std::string expected = seqThroughPty(5000);
  // Compared at the end only, because the terminal's echo of the typed line feed may come before
  // the numbers.
  ASSERT_TRUE(waitFor([&] { return first.bytes().ends_with(expected) && second.bytes().ends_with(expected); }));
  EXPECT_THAT(first.bytes(), HasSubstr(expected));
  // Both must see the same chunk boundaries, not merely the same bytes in total.
  EXPECT_EQ(first.chunks(), second.chunks());
  // The numbers make 28,893 bytes: 18,893 digits and 10,000 line end bytes. With a single chunk
  // the test would say nothing about order.
  EXPECT_GT(first.chunks().size(), 1u);
  EXPECT_EQ(installations.size(), 1u);
}

TEST_F(PaneOutputTapTest, TheCallbackStaysUntilTheLastReleaseAndANewSubscriberInstallsItAgain) {
  const nimbrel_surface_t surface = quietPane();
  Received first, second, third;
  PaneOutputTap::Subscription a = tap->subscribe(surface, first.handler());
  PaneOutputTap::Subscription b = tap->subscribe(surface, second.handler());
  // The second subscription still holds the callback, so this release must log no removal.
  a.release();
  EXPECT_THAT(installations, ElementsAre(Installation{surface, true}));
  feed(surface, "kept");
  ASSERT_TRUE(waitFor([&] { return second.bytes() == "kept"; }));

  b.release();
  EXPECT_THAT(installations, ElementsAre(Installation{surface, true}, Installation{surface, false}));
  feed(surface, "nobody");
  // Shown: the core has handled it before the next subscriber comes.
  ASSERT_TRUE(waitFor([&] { return testing::viewportText(surface).find("nobody") != std::string::npos; }));

  const PaneOutputTap::Subscription c = tap->subscribe(surface, third.handler());
  EXPECT_THAT(installations,
              ElementsAre(Installation{surface, true}, Installation{surface, false}, Installation{surface, true}));
  feed(surface, "again");
  ASSERT_TRUE(waitFor([&] { return third.bytes() == "again"; }));
  // The first subscriber left before anything was fed, and the second before "nobody". The third
  // got only "again", so nothing missed is replayed to a newcomer.
  EXPECT_EQ(first.bytes(), "");
  EXPECT_EQ(second.bytes(), "kept");
}

TEST_F(PaneOutputTapTest, AChunkWithoutBytesOrWithoutItsPaneDeliversNothing) {
  const nimbrel_surface_t surface = quietPane();
  Received received;
  const PaneOutputTap::Subscription subscription = tap->subscribe(surface, received.handler());
  ASSERT_NE(callback, nullptr);
  const std::uint8_t bytes[] = {'x', 'y'};
  // Each call spoils one argument and leaves the others valid, so that each check in the callback
  // is tried by itself.
  struct Call {
    const char* what;
    void* context;
    const std::uint8_t* bytes;
    std::size_t count;
  };
  const Call calls[] = {
      {"no bytes", context, bytes, 0},
      {"no buffer", context, nullptr, 2},
      {"no context", nullptr, bytes, 2},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.what);
    callback(call.context, call.bytes, call.count);
    tap->waitForDeliveries();
    EXPECT_EQ(received.chunks().size(), 0u);
  }
  // With all arguments valid the same callback delivers, which shows that the silence before came
  // from the spoiled argument.
  callback(context, bytes, 2);
  tap->waitForDeliveries();
  EXPECT_THAT(received.chunks(), ElementsAre("xy"));
}

TEST_F(PaneOutputTapTest, TwoPanesChunksEachKeepTheirOrderOnTheSharedQueue) {
  const nimbrel_surface_t one = quietPane();
  const nimbrel_surface_t two = quietPane();
  Received fromOne, fromTwo;
  const PaneOutputTap::Subscription a = tap->subscribe(one, fromOne.handler());
  const PaneOutputTap::Subscription b = tap->subscribe(two, fromTwo.handler());
  std::string fedOne, fedTwo;
  for (int i = 0; i < 300; ++i) {
    // The index and the semicolon make a lost, doubled or swapped chunk change the joined text, as
    // in "a0;a1;a2;", and the letter shows a chunk that reached the wrong pane's subscriber.
    const std::string chunkOne = "a" + std::to_string(i) + ";";
    const std::string chunkTwo = "b" + std::to_string(i) + ";";
    feed(one, chunkOne);
    feed(two, chunkTwo);
    fedOne += chunkOne;
    fedTwo += chunkTwo;
  }
  // At least the fed size, not exactly: surplus bytes then end the wait and fail the comparison
  // below instead of running into the time limit.
  ASSERT_TRUE(waitFor([&] { return fromOne.bytes().size() >= fedOne.size() && fromTwo.bytes().size() >= fedTwo.size(); }));
  EXPECT_EQ(fromOne.bytes(), fedOne);
  EXPECT_EQ(fromTwo.bytes(), fedTwo);
}

// The surface goes before its subscription: the late release must not
// reach the core, nor take the callback from a surface made later at the
// same address, which starts without the old readers.
TEST_F(PaneOutputTapTest, ASubscriptionThatOutlivesItsSurfaceNeverReachesTheCore) {
  const nimbrel_surface_t surface = quietPane();
  Received received, later;
  PaneOutputTap::Subscription old = tap->subscribe(surface, received.handler());
  // The test only announces the end of the surface, which in fact lives on and so plays the later
  // surface at the same address. The callback goes although `old` was not released.
  tap->surfaceWillFree(surface);
  EXPECT_THAT(installations, ElementsAre(Installation{surface, true}, Installation{surface, false}));

  const PaneOutputTap::Subscription fresh = tap->subscribe(surface, later.handler());
  // Released while `fresh` holds the same address: a fourth entry in the log would mean that the
  // old subscription took away the new one's callback.
  old.release();
  EXPECT_THAT(installations,
              ElementsAre(Installation{surface, true}, Installation{surface, false}, Installation{surface, true}));
  feed(surface, "fresh");
  ASSERT_TRUE(waitFor([&] { return later.bytes() == "fresh"; }));
  EXPECT_EQ(received.bytes(), "");
}

// The child writes without pause while its only subscriber comes and goes:
// once a release returned and what was queued before it was delivered,
// nothing more reaches that subscriber.
TEST_F(PaneOutputTapTest, AChunkRacingTheOnlyReleaseIsNeverDeliveredAfterTheRemoval) {
  const nimbrel_surface_t surface = startPane("/bin/sh -c 'exec yes racing'");
  // Shared with the handler by value, so that a delivery after the loop has moved on still finds
  // its counters.
  struct Round {
    std::atomic<bool> over = false;
    std::atomic<int> late = 0;
    std::atomic<int> delivered = 0;
  };
  std::vector<std::shared_ptr<Round>> rounds;
  for (int i = 0; i < 200; ++i) {
    auto round = rounds.emplace_back(std::make_shared<Round>());
    PaneOutputTap::Subscription subscription = tap->subscribe(surface, [round](PaneOutputTap::Bytes) {
      ++round->delivered;
      if (round->over) ++round->late;
    });
    // Pauses of 0, 200, 400, 600 and 800 microseconds in turn let the release meet the stream of
    // chunks at different moments.
    std::this_thread::sleep_for(std::chrono::microseconds(200 * (i % 5)));
    subscription.release();
    // Chunks queued before the release may still arrive, so they are drained before `over` is set;
    // from then on a delivery counts as late.
    tap->waitForDeliveries();
    round->over = true;
    queue.runUntilIdle();
  }
  tap->waitForDeliveries();
  int delivered = 0;
  for (const std::shared_ptr<Round>& round : rounds) {
    EXPECT_EQ(round->late, 0);
    delivered += round->delivered;
  }
  // Without this a run that delivered nothing at all would pass the check for late chunks.
  EXPECT_GT(delivered, 0);
}

// The bytes a shell prints reach a subscriber unchanged, as od shows them.
TEST_F(PaneOutputTapTest, TheBytesAShellPrintsArriveExactlyAsPrinted) {
  // The raw string leaves the octal escapes to the shell's printf. The last two bytes, ff and fe,
  // occur nowhere in valid UTF-8, so any conversion to text on the way would show.
  const std::string printed = R"(printf '\033[31mred\033[0m\377\376')";
  const nimbrel_surface_t surface = startPane("/bin/sh -c \"read line; " + printed + "; exec sleep 1000\"");
  Received received;
  const PaneOutputTap::Subscription subscription = tap->subscribe(surface, received.handler());
  ASSERT_TRUE(nimbrel_surface_write_raw(surface, "\n", 1));
  ASSERT_TRUE(waitFor([&] { return received.bytes().ends_with("\xff\xfe"); }));

  // The bytes as od lists them, one hex pair each.
  const auto od = [](const std::string& script) {
    ProcessRunner::Spec spec;
    spec.launchPath = "/bin/sh";
    spec.arguments = {"-c", script + " | od -An -v -tx1"};
    spec.timeout = 20;
    spec.outputCap = 1 << 16;
    std::istringstream listed(ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect()).output);
    // Splitting at white space drops od's line breaks and column spacing and leaves one string for
    // each byte.
    return std::vector<std::string>(std::istream_iterator<std::string>(listed), {});
  };
  const std::string path = (folder.path() / "received").string();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // cat reads it.
  std::ofstream(path, std::ios::binary) << received.bytes();
  const std::vector<std::string> expected = od(printed);
  // 5 bytes for the red sequence, 3 for the word, 4 for the reset and 2 for the closing bytes.
  ASSERT_EQ(expected.size(), 14u);
  // Before them the terminal echoed the line typed to `read`.
  const std::vector<std::string> arrived = od("cat '" + path + "'");
  ASSERT_GE(arrived.size(), expected.size());
  EXPECT_EQ(std::vector(arrived.end() - std::ptrdiff_t(expected.size()), arrived.end()), expected);
  EXPECT_THAT(std::vector(arrived.begin(), arrived.end() - std::ptrdiff_t(expected.size())), ElementsAre("0d", "0a"));
}

}  // namespace
}  // namespace vorlix
