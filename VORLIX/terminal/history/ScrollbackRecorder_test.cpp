/*
 * Tests the recorder in two settings. The first fixture stands in for the core: it catches the
 * callback the tap installs, feeds bytes through it and moves virtual clocks by hand, so save
 * times can be checked exactly. The second opens a real pane on the real core and follows it
 * through the shared hooks, to check that saved scrollback is replayed once and stays out of the
 * history. Both write into a temporary folder, and helpers wait for the tap's, file and writer
 * queues before results are read.
 */
#include "terminal/history/ScrollbackRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/AtomicWrite.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/PaneHooks.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/history/ScrollbackStore.h"
#include "terminal/history/TerminalHistoryWriter.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ManualMainQueue;
using testing::TemporaryFolder;
using namespace std::chrono_literals;

const UUID first_pane = *UUID::fromString("0FF1CE00-1480-4000-8000-000000000001");
const UUID second_pane = *UUID::fromString("0FF1CE00-1480-4000-8000-000000000002");

// Serves only as a distinct map key and is not dereferenced by the test: 1 gives address 64 and 2
// gives 128, while 0 would give a null surface.
nimbrel_surface_t fakeSurface(std::uintptr_t n) { return reinterpret_cast<nimbrel_surface_t>(n * 64); }

std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The recorder over a tap whose core side is the test, virtual clocks that
// move with the main queue, a store in a temporary data folder that notes
// each write, and a history writer into the same folder.
class ScrollbackRecorderTest : public ::testing::Test {
 protected:
  struct Save {
    double uptime;
    std::string pane;
    std::size_t size;
    friend bool operator==(const Save&, const Save&) = default;
  };

  // The recorder goes first, while the tap, store, writer and queue it points to are still there.
  void TearDown() override { recorder.reset(); }

  // Moves both clocks on in half-second steps, the flush timer firing on
  // the way and the saves it queues running at once.
  void runFor(double seconds) {
    // The small bound absorbs rounding, so 1.5 s makes three steps and not a fourth.
    for (double left = seconds; left > 1e-9; left -= 0.5) {
      // The clock moves before the queue does, so a timer firing in this step reads the time of
      // its own tick.
      uptime = uptime + 0.5;
      queue.advance(500ms);
      // The save notes the clock when it is written, on the file queue. Without this wait the
      // clock could move on first and the noted time would be too late.
      recorder->io().sync();
    }
  }

  // `bytes` as the core hands them to the tap, delivered.
  void print(nimbrel_surface_t surface, const std::string& bytes) {
    ASSERT_TRUE(installed.contains(surface));
    installed[surface].callback(installed[surface].context, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                bytes.size());
    // The append happens on the tap's queue; once this returns, the buffer holds the bytes and any
    // batch request has been posted.
    tap.waitForDeliveries();
  }

  std::vector<Save> saves() {
    recorder->io().sync();
    const std::lock_guard guard(saves_lock);
    return saves_made;
  }

  // Reads the first day folder it finds. One is enough: the virtual wall clock starts at
  // 1,800,000,000 s, which is 08:00 UTC, and the tests move it by minutes at most, so none crosses
  // midnight.
  std::string history(const UUID& pane) {
    writer.flushAllNow(wallNow());
    writer.queue().sync();
    for (const auto& day : std::filesystem::directory_iterator(folder.path() / "terminal-history")) {
      return fileText(day.path() / (pane.string() + ".log"));
    }
    return {};
  }

  // Derived from the same counter as the uptime, so the two clocks cannot drift apart.
  Date wallNow() const { return Date::fromSecondsSince1970(1'800'000'000 + uptime.load()); }

  struct Installed {
    void* context = nullptr;
    nimbrel_output_tap_cb callback = nullptr;
  };

  ManualMainQueue queue;
  TemporaryFolder folder;
  std::atomic<double> uptime{0};
  std::map<nimbrel_surface_t, Installed> installed;
  // Plays the core's side of the tap: a callback is kept under its surface for print to call, and
  // a null one ends the feed and drops the entry, which lets a test see that a closed pane was
  // unsubscribed.
  PaneOutputTap tap{[this](nimbrel_surface_t surface, void* context, nimbrel_output_tap_cb callback) {
    if (callback != nullptr) {
      installed[surface] = {context, callback};
    } else {
      installed.erase(surface);
    }
  }};
  std::mutex saves_lock;
  std::vector<Save> saves_made;
  // Each write is noted before the real one is made, under a lock because it happens on the file
  // queue while the test reads the list. The stem of the file name is the pane's id. Services left
  // empty or null here are filled in with the application's own.
  ScrollbackStore store{{.dataFolder = [this] { return folder.path(); },
                         .write = [this](const std::filesystem::path& path, std::string_view bytes) {
                           {
                             const std::lock_guard guard(saves_lock);
                             saves_made.push_back({uptime.load(), path.stem().string(), bytes.size()});
                           }
                           return writeFileAtomically(path, bytes);
                         },
                         .freeSpace = {},
                         .backoff = nullptr,
                         .diagnostics = nullptr,
                         .uplink = nullptr,
                         .now = [this] { return wallNow(); }}};
  TerminalHistoryWriter writer{[this] { return folder.path() / "terminal-history"; }, "UTC"};
  // Declared last, so it is built after the services whose addresses it takes.
  std::optional<ScrollbackRecorder> recorder{std::in_place,
                                             ScrollbackRecorder::Services{.tap = &tap,
                                                                          .store = &store,
                                                                          .history = &writer,
                                                                          .queue = &queue,
                                                                          .uptime = [this] { return uptime.load(); },
                                                                          .now = [this] { return wallNow(); }}};
};

TEST_F(ScrollbackRecorderTest, AQuietPaneIsSavedOnceAtTheFirstTickThreeSecondsAfterItsOutput) {
  recorder->startRecording(first_pane, fakeSurface(1));
  EXPECT_TRUE(recorder->flushTimerRunning());
  runFor(1.5);
  print(fakeSurface(1), "hello\r\n");
  // At the 3 s tick the pane has been quiet for 1.5 s, at the 6 s tick for 4.5 s, so the 7 bytes
  // are saved at 6. The later ticks, up to 31.5 s, find nothing changed.
  runFor(30);
  EXPECT_THAT(saves(), ElementsAre(Save{6, first_pane.string(), 7})) << "the tick at 3 s came too soon";
  EXPECT_EQ(fileText(store.fileFor(first_pane)), "hello\r\n");
}

TEST_F(ScrollbackRecorderTest, APanePrintingEverySecondIsSavedEveryTwoMinutes) {
  recorder->startRecording(first_pane, fakeSurface(1));
  // A line every second keeps the quiet time at a tick to 1 s, so only the 120 s limit can cause a
  // save. Output unsaved since 0 is due at 120, the count starts again, and 240 follows; the run
  // ends at 300, short of 360.
  for (int second = 0; second < 300; ++second) {
    print(fakeSurface(1), "tick\n");
    runFor(1);
  }
  const std::vector<Save> made = saves();
  ASSERT_EQ(made.size(), 2U);
  EXPECT_EQ(made[0].uptime, 120);
  EXPECT_EQ(made[1].uptime, 240);
}

TEST_F(ScrollbackRecorderTest, ClosingAPaneDeletesItsFileAndTheLastOneStopsTheTimer) {
  recorder->startRecording(first_pane, fakeSurface(1));
  recorder->startRecording(second_pane, fakeSurface(2));
  print(fakeSurface(1), "one");
  print(fakeSurface(2), "two");
  // Both panes printed at 0, so the tick at 3 finds them quiet for exactly 3 s, which already
  // counts as due.
  runFor(3);
  ASSERT_EQ(saves().size(), 2U);
  recorder->stopRecording(first_pane);
  // The removal is queued on the file queue, so the file can only be looked for after this wait.
  recorder->io().sync();
  EXPECT_FALSE(std::filesystem::exists(store.fileFor(first_pane)));
  EXPECT_FALSE(installed.contains(fakeSurface(1))) << "its feed ended";
  EXPECT_TRUE(recorder->flushTimerRunning());
  recorder->stopRecording(second_pane);
  EXPECT_FALSE(recorder->flushTimerRunning());
}

TEST_F(ScrollbackRecorderTest, TheQuitFlushWritesRecentOutputAndThePanesGoingAfterItKeepTheirFiles) {
  recorder->startRecording(first_pane, fakeSurface(1));
  print(fakeSurface(1), "saved\r\n");
  runFor(3);
  print(fakeSurface(1), "a second ago\r\n");
  // The first line was saved by the tick at 3 s. This stops at 4 s, before the tick at 6, so the
  // second line can only reach the file through the quit's flush, which writes the whole buffer
  // and not just the new part.
  runFor(1);
  recorder->flushAll(true);
  EXPECT_EQ(fileText(store.fileFor(first_pane)), "saved\r\na second ago\r\n");
  recorder->stopRecording(first_pane);
  recorder->io().sync();
  EXPECT_TRUE(std::filesystem::exists(store.fileFor(first_pane)));
}

TEST_F(ScrollbackRecorderTest, HistoryGetsWhatWasPrintedWhileItWasOnAndAClosingLineWhenSwitchedOff) {
  recorder->setHistoryEnabled(true);
  recorder->startRecording(first_pane, fakeSurface(1));
  print(fakeSurface(1), "before\r\n");
  // No tick has come yet, so "before" gets into the log only because switching off flushes first.
  recorder->setHistoryEnabled(false);
  print(fakeSurface(1), "while off\r\n");
  // Ticks at 3 and 6 s pass with history off; whatever the buffer kept of "while off" would
  // otherwise show up after the switch back on.
  runFor(6);
  recorder->setHistoryEnabled(true);
  print(fakeSurface(1), "after\r\n");
  runFor(3);
  const std::string text = history(first_pane);
  const std::size_t before = text.find("before\n");
  const std::size_t closing = text.find("history turned off");
  ASSERT_NE(before, std::string::npos) << text;
  ASSERT_NE(closing, std::string::npos) << text;
  EXPECT_LT(before, closing);
  EXPECT_THAT(text, Not(HasSubstr("while off")));
  EXPECT_GT(text.find("after\n"), closing);
}

TEST_F(ScrollbackRecorderTest, AHandOverOfOnlyDroppedBytesReachesTheWriter) {
  recorder->setHistoryEnabled(true);
  recorder->startRecording(first_pane, fakeSurface(1));
  print(fakeSurface(1), "kept\r\n");
  runFor(3);
  // One chunk a byte over the limit of 8,388,608 is dropped whole, so the next hand-over has no
  // bytes, just a count of 8,388,609. Skipping batches without bytes would lose the notice.
  print(fakeSurface(1), std::string(ScrollbackBuffer::history_limit + 1, 'x'));
  runFor(3);
  const std::string text = history(first_pane);
  EXPECT_NE(text.find("kept\n"), std::string::npos);
  EXPECT_NE(text.find("8388609 bytes of output not kept"), std::string::npos);
  EXPECT_EQ(text.find('x'), std::string::npos);
}

TEST_F(ScrollbackRecorderTest, AFloodReachesTheHistoryBeforeTheFlushAndItsLossAfterWhatWasKept) {
  recorder->setHistoryEnabled(true);
  recorder->startRecording(first_pane, fakeSurface(1));
  std::string lines;
  // Stops at the first line that reaches 3 MiB, which leaves the text 9 bytes over.
  for (int line = 0; lines.size() < (3 << 20); ++line) lines += "flood line " + std::to_string(line) + "\r\n";
  print(fakeSurface(1), lines);
  // Runs the posted batch request without moving the clock, so the flush timer cannot be what
  // delivered the lines.
  queue.runUntilIdle();
  EXPECT_THAT(history(first_pane), HasSubstr("flood line 1000\n")) << "handed over without waiting for the tick";
  // Four more mebibytes fit in the 8 between two flushes; the fifth and
  // what follows do not.
  for (int mebibyte = 0; mebibyte < 5; ++mebibyte) {
    // With its line end each chunk is exactly 1 MiB. Four bring the total to 7 MiB and 9 bytes;
    // the fifth would pass 8 MiB by 9 bytes and is dropped, although earlier batches have already
    // left the buffer.
    print(fakeSurface(1), std::string((1 << 20) - 2, 'k') + "\r\n");
    queue.runUntilIdle();
  }
  print(fakeSurface(1), std::string(1 << 20, 'q'));
  runFor(3);
  const std::string text = history(first_pane);
  // The lost fifth chunk and the chunk of q's make 2 MiB, reported as 2,097,152 bytes in a single
  // notice.
  const std::size_t notice = text.find(std::to_string(2 << 20) + " bytes of output not kept");
  ASSERT_NE(notice, std::string::npos);
  EXPECT_LT(text.rfind("kkkk"), notice);
  const std::size_t kept = text.find("kkkk");
  // Four kept chunks of 1,048,574 letters each, 4,194,296 in all, must lie between the first of
  // them and the notice.
  EXPECT_EQ(std::ranges::count(std::string_view(text).substr(kept, notice - kept), 'k'), 4 * ((1 << 20) - 2));
  EXPECT_THAT(text, Not(HasSubstr("qqqq")));
}

TEST_F(ScrollbackRecorderTest, ClosingAPaneHandsItsHistoryOverBeforeItsClosingLine) {
  recorder->setHistoryEnabled(true);
  recorder->historyContext = [](const UUID& pane) {
    TerminalHistoryContext context = TerminalHistoryContext::fallback(pane);
    context.paneTitle = "record";
    return context;
  };
  recorder->startRecording(first_pane, fakeSurface(1));
  print(fakeSurface(1), "first\r\n");
  // The tick at 3 s hands over "first" along with the provider's context, which is how the title
  // gets into the log; closing the pane passes no context.
  runFor(3);
  print(fakeSurface(1), "last words\r\n");
  recorder->stopRecording(first_pane);
  const std::string text = history(first_pane);
  EXPECT_THAT(text, HasSubstr("record"));
  const std::size_t last = text.find("last words\n");
  ASSERT_NE(last, std::string::npos) << text;
  EXPECT_GT(text.find("pane closed"), last);
}

// A real pane: the hooks start and stop its recording, and its saved
// scrollback comes back on its screen without reaching the history.
class ScrollbackRestoreTest : public ::testing::Test {
 protected:
  // The pane goes first so that its closing hook still finds a recorder. The queue runs last,
  // letting batch requests left behind find the recorder gone and do nothing.
  void TearDown() override {
    pane.reset();
    recorder.reset();
    queue.runUntilIdle();
  }

  std::shared_ptr<SurfaceViewModel> openPane(const UUID& id) {
    SurfaceConfiguration configuration;
    // Prints nothing and stays alive, so what the screen shows comes from the test.
    configuration.command = "sleep 1000";
    return SurfaceViewModel::create(*app, configuration, id);
  }

  // Waits, in real time, until the pane's screen shows `text`, then until
  // the tap has delivered it: the core hands output to the tap before it
  // reaches the screen, so a wait for the tap before reading the screen
  // could miss what came in between.
  bool screenShows(const std::string& text) {
    const bool shown =
        queue.runUntil([&] { return testing::viewportText(pane->surface()).find(text) != std::string::npos; });
    tap.waitForDeliveries();
    queue.runUntilIdle();
    return shown;
  }

  ManualMainQueue queue;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  PaneOutputTap tap{nimbrel_surface_set_output_tap};
  ScrollbackStore store{{.dataFolder = [this] { return folder.path(); }}};
  TerminalHistoryWriter writer{[this] { return folder.path() / "terminal-history"; }, "UTC"};
  std::optional<ScrollbackRecorder> recorder{
      std::in_place, ScrollbackRecorder::Services{.tap = &tap, .store = &store, .history = &writer, .queue = &queue}};
  // Connected before a pane is opened, since recording starts with the signal that its surface was
  // created.
  std::vector<Connection> hooks = recorder->followPanes(PaneHooks::shared());
  std::shared_ptr<SurfaceViewModel> pane;
};

TEST_F(ScrollbackRestoreTest, ARestoredPaneShowsItsScrollbackOnceAndKeepsItOutOfTheHistory) {
  recorder->setHistoryEnabled(true);
  testing::writeFile(store.fileFor(first_pane), "restored line\r\n");
  pane = openPane(first_pane);
  ASSERT_NE(recorder->buffer(first_pane), nullptr) << "the hook started the recording";
  // Needs the recording already running: the store marks the replayed bytes in the pane's buffer,
  // which is what keeps them out of the history.
  EXPECT_TRUE(store.restorePane(first_pane, pane->surface(), *recorder));
  EXPECT_FALSE(std::filesystem::exists(store.fileFor(first_pane)));
  ASSERT_TRUE(screenShows("restored line"));
  // The first call unlinked the file, so this one fails to open it.
  EXPECT_FALSE(store.restorePane(first_pane, pane->surface(), *recorder)) << "a replay happens once";

  ASSERT_TRUE(nimbrel_surface_feed_output(pane->surface(), "new line\r\n", 10));
  ASSERT_TRUE(screenShows("new line"));
  recorder->flushAll(false);
  writer.flushAllNow(Date::now());
  const std::string history = [&] {
    for (const auto& day : std::filesystem::directory_iterator(folder.path() / "terminal-history")) {
      return fileText(day.path() / (first_pane.string() + ".log"));
    }
    return std::string();
  }();
  EXPECT_THAT(history, HasSubstr("new line"));
  EXPECT_THAT(history, Not(HasSubstr("restored line")));

  recorder->flushAll(false);
  // Ending the pane fires the closed hook, which takes its entry out of the recorder.
  pane.reset();
  EXPECT_EQ(recorder->buffer(first_pane), nullptr) << "the hook stopped the recording";
}

TEST_F(ScrollbackRestoreTest, AnEmptyFileIsNeitherFedNorDeleted) {
  testing::writeFile(store.fileFor(first_pane), "");
  pane = openPane(first_pane);
  // An empty file is turned away before the unlink, so it stays on disk.
  EXPECT_FALSE(store.restorePane(first_pane, pane->surface(), *recorder));
  EXPECT_TRUE(std::filesystem::exists(store.fileFor(first_pane)));
}

TEST_F(ScrollbackRestoreTest, APaneWithoutASurfaceLosesItsFileUnfed) {
  testing::writeFile(store.fileFor(first_pane), "lost");
  // The file is read and unlinked before the surface is checked, so a null surface still costs the
  // pane its file.
  EXPECT_FALSE(store.restorePane(first_pane, nullptr, *recorder));
  EXPECT_FALSE(std::filesystem::exists(store.fileFor(first_pane)));
}

}  // namespace
}  // namespace vorlix
