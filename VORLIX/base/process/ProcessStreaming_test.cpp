/*
 * Runs real shell children through the four launchers and checks what they deliver, how they end
 * and where their streams point. A `Recorder` turns the callbacks of a streaming run into one list
 * of strings such as "out:1", "out end" and "exit 0", which the tests wait on and then inspect. As
 * callbacks come from other threads, the tests wait for events with a limit; fixed sleeps serve to
 * show that something does not happen, or to let a child run on for a while.
 */
#include "base/process/ProcessStreaming.h"

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ShellChild.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::ProcessRunner {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using testing::secondsSince;
using testing::shellSpec;

// What the callbacks of one stream were given, in the order given.
class Recorder {
 public:
  // The callbacks hold a plain pointer to this recorder, so it must outlive the run. That is why
  // tests wait for the last events, such as the exit, before they return.
  StreamSpec streamSpec(Spec spec) {
    StreamSpec stream;
    stream.spec = std::move(spec);
    stream.onStdout = chunks("out");
    stream.onStderr = chunks("err");
    stream.onExit = [this](ChildProcess& process) {
      const bool signalled = process.terminationReason() == ChildProcess::TerminationReason::uncaughtSignal;
      // A signalled child's status is the signal number: SIGTERM gives "signal 15", while a normal
      // end with status 0 gives "exit 0".
      record((signalled ? "signal " : "exit ") + std::to_string(process.terminationStatus()));
    };
    return stream;
  }

  std::vector<std::string> events() const {
    std::lock_guard guard(mutex_);
    return events_;
  }
  // Standard output's chunks, joined.
  std::string output() const {
    std::string joined;
    for (const std::string& event : events()) {
      // The colon tells text from the end marker: "out:1\n" adds "1\n", while "out end" doesn't
      // match. Joining also makes the result independent of how the reads happened to split the
      // output.
      if (event.starts_with("out:")) joined += event.substr(4);
    }
    return joined;
  }
  // Notified under the lock: a test that saw the event may end and destroy
  // the recorder as soon as the lock is free.
  void record(std::string event) {
    std::lock_guard guard(mutex_);
    events_.push_back(std::move(event));
    changed_.notify_all();
  }
  bool waitFor(const std::string& event, std::chrono::milliseconds limit = 10s) {
    std::unique_lock lock(mutex_);
    // The whole history is searched, so an event recorded before the call counts as well, and
    // tests may wait for events in an order other than that of their arrival.
    return changed_.wait_for(lock, limit, [&] { return std::find(events_.begin(), events_.end(), event) != events_.end(); });
  }

 private:
  std::function<void(std::optional<std::string_view>)> chunks(const std::string& stream) {
    return [this, stream](std::optional<std::string_view> chunk) {
      record(chunk ? stream + ":" + std::string(*chunk) : stream + " end");
    };
  }
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

TEST(ProcessStreaming, OutputComesInOrderThenOneEndThenOneExit) {
  Recorder recorder;
  Expected<std::shared_ptr<StreamHandle>> handle = startStreaming(recorder.streamSpec(shellSpec("echo 1; echo 2; echo 3")));
  ASSERT_TRUE(handle.has_value());
  ASSERT_TRUE(recorder.waitFor("out end"));
  ASSERT_TRUE(recorder.waitFor("exit 0"));
  ASSERT_TRUE(recorder.waitFor("err end"));
  // Leaves time for a wrongly repeated end or exit to arrive before the events are counted.
  std::this_thread::sleep_for(100ms);
  const std::vector<std::string> events = recorder.events();
  EXPECT_EQ(recorder.output(), "1\n2\n3\n");
  EXPECT_EQ(std::count(events.begin(), events.end(), "out end"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "exit 0"), 1);
  const auto end = std::find(events.begin(), events.end(), "out end");
  // No text may follow the end marker. Where the exit falls relative to the end is left open, as
  // the two come by separate paths.
  EXPECT_TRUE(std::none_of(end, events.end(), [](const std::string& event) { return event.starts_with("out:"); }));
}

TEST(ProcessStreaming, MergedStandardErrorComesThroughStandardOutput) {
  Recorder recorder;
  Spec spec = shellSpec("echo a; echo b >&2; echo c");
  spec.mergeStderr = true;
  Expected<std::shared_ptr<StreamHandle>> handle = startStreaming(recorder.streamSpec(spec));
  ASSERT_TRUE(handle.has_value());
  ASSERT_TRUE(recorder.waitFor("out end"));
  ASSERT_TRUE(recorder.waitFor("exit 0"));
  EXPECT_EQ(recorder.output(), "a\nb\nc\n");
  // Not even "err end" may appear, since a merged run has no reader for standard error.
  for (const std::string& event : recorder.events()) EXPECT_FALSE(event.starts_with("err")) << event;
}

TEST(ProcessStreaming, AnAttachedInputTakesWritesAndAnUnattachedOneRefusesThem) {
  Recorder recorder;
  // With `exec` the shell is replaced by `cat`, so the signal reported later is that of the
  // launched process itself.
  StreamSpec attached = recorder.streamSpec(shellSpec("exec cat"));
  attached.attachStdin = true;
  Expected<std::shared_ptr<StreamHandle>> cat = startStreaming(std::move(attached));
  ASSERT_TRUE(cat.has_value());
  EXPECT_TRUE((*cat)->write("hello\n").has_value());
  // `cat` echoes the line while its input is still open, which shows that the write arrived
  // without the pipe being closed.
  EXPECT_TRUE(eventually([&] { return recorder.output() == "hello\n"; }));
  (*cat)->terminate();
  // The end is reported after a terminate too, and the recorder must see it.
  EXPECT_TRUE(recorder.waitFor("signal 15"));

  Recorder quiet;
  Expected<std::shared_ptr<StreamHandle>> sleeper = startStreaming(quiet.streamSpec(shellSpec("exec sleep 10")));
  ASSERT_TRUE(sleeper.has_value());
  const Expected<void> written = (*sleeper)->write("x");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().domain, "ProcessRunner");
  EXPECT_EQ(written.error().code, -1);
  EXPECT_EQ(written.error().message, "stdin not attached");
  (*sleeper)->terminate();
  EXPECT_TRUE(quiet.waitFor("signal 15"));
}

TEST(ProcessStreaming, AnInputFileBecomesTheChildsInputAndAMissingOneStartsNothing) {
  testing::TemporaryFolder folder;
  testing::writeFile(folder.path() / "input", "from the file\n");
  Recorder recorder;
  StreamSpec from_file = recorder.streamSpec(shellSpec("exec cat"));
  from_file.stdinFilePath = (folder.path() / "input").string();
  // The returned handle is dropped right here; the child runs on and its output and exit still
  // reach the recorder.
  ASSERT_TRUE(startStreaming(std::move(from_file)).has_value());
  ASSERT_TRUE(recorder.waitFor("out end"));
  ASSERT_TRUE(recorder.waitFor("exit 0"));
  EXPECT_EQ(recorder.output(), "from the file\n");

  const std::filesystem::path witness = folder.path() / "launched";
  // The child would create this file if it ran at all, so its absence after the wait below shows
  // that nothing was launched.
  StreamSpec missing = recorder.streamSpec(shellSpec("touch '" + witness.string() + "'"));
  missing.stdinFilePath = (folder.path() / "absent").string();
  const Expected<std::shared_ptr<StreamHandle>> refused = startStreaming(std::move(missing));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().domain, "ProcessRunner");
  EXPECT_EQ(refused.error().code, -2);
  EXPECT_EQ(refused.error().message, "couldn't open stdin file");
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(std::filesystem::exists(witness));
}

TEST(ProcessStreaming, AFailedLaunchIsThePlatformsError) {
  Recorder recorder;
  Spec spec = shellSpec("");
  spec.launchPath = "/nonexistent/program";
  const Expected<std::shared_ptr<StreamHandle>> failed = startStreaming(recorder.streamSpec(spec));
  ASSERT_FALSE(failed.has_value());
  // The error of the failed launch comes through with the platform's own code, not one of this
  // domain's negative codes.
  EXPECT_EQ(failed.error().code, ENOENT);
}

// Counts each SIGTERM in `terms` and stays; the shell's word on its killed
// children would meet a closed pipe, so its errors go nowhere.
std::string trapping(const std::string& terms) {
  // "ready" is printed after the trap is set, so a test that has seen it can't send SIGTERM too
  // early. The loop sleeps in short steps because a shell runs its trap only once the command in
  // the foreground has ended.
  return "exec 2>/dev/null; trap 'echo TERM >>\"" + terms + "\"' TERM; echo ready; while :; do sleep 0.1; done";
}

TEST(ProcessStreaming, TerminatingTwiceSendsOneTermAndATrappingChildIsKilledTwoSecondsLater) {
  testing::TemporaryFolder folder;
  const std::string terms = (folder.path() / "terms").string();
  // `late` says whether the ending may come only after the escalation to SIGKILL.
  struct Case {
    std::string script;
    const char* ending;
    bool late;
  };
  const std::vector<Case> cases = {
      {trapping(terms), "signal 9", true},
      {"echo ready; exec sleep 100", "signal 15", false},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    Expected<std::shared_ptr<StreamHandle>> handle = startStreaming(recorder.streamSpec(shellSpec(c.script)));
    ASSERT_TRUE(handle.has_value());
    ASSERT_TRUE(eventually([&] { return recorder.output() == "ready\n"; }));
    const auto start = std::chrono::steady_clock::now();
    // Two threads call at about the same time, so either may be the one that does the teardown.
    std::thread other([&] { (*handle)->terminate(); });
    (*handle)->terminate();
    other.join();
    ASSERT_TRUE(recorder.waitFor(c.ending)) << c.ending;
    // Checks both directions: the trapping child must last at least 1.9 seconds, slightly under
    // the 2 second delay to allow for timing, and the plain `sleep` must end sooner than that.
    EXPECT_EQ(secondsSince(start) >= 1.9, c.late) << c.ending;
  }
}

TEST(ProcessStreaming, ATrapCountsOneTermForTwoTerminates) {
  testing::TemporaryFolder folder;
  const std::string terms = (folder.path() / "terms").string();
  Recorder recorder;
  Expected<std::shared_ptr<StreamHandle>> handle = startStreaming(recorder.streamSpec(
      shellSpec(trapping(terms))));
  ASSERT_TRUE(handle.has_value());
  ASSERT_TRUE(eventually([&] { return recorder.output() == "ready\n"; }));
  (*handle)->terminate();
  (*handle)->terminate();
  ASSERT_TRUE(recorder.waitFor("signal 9"));
  // The trap appends one line for each SIGTERM it handles, so a second signal could show up as a
  // second "TERM".
  EXPECT_EQ(testing::readFile(terms), "TERM\n");
}

TEST(ProcessStreaming, NoOutputArrivesAfterTerminate) {
  Recorder recorder;
  Expected<std::shared_ptr<StreamHandle>> handle = startStreaming(recorder.streamSpec(shellSpec("exec yes")));
  ASSERT_TRUE(handle.has_value());
  // Waits until plenty of output has come through, so that `terminate` meets a reader in the
  // middle of its work.
  ASSERT_TRUE(eventually([&] { return recorder.output().size() > 100'000; }));
  (*handle)->terminate();
  // Marks the point where `terminate` had returned; whatever the callbacks record later stands
  // behind it in the list.
  recorder.record("terminated");
  ASSERT_TRUE(recorder.waitFor("signal 15"));
  std::this_thread::sleep_for(200ms);
  const std::vector<std::string> events = recorder.events();
  const auto returned = std::find(events.begin(), events.end(), "terminated");
  for (auto event = returned; event != events.end(); ++event) {
    // The prefixes have no colon, so an "out end" or "err end" after the marker fails the test
    // too.
    EXPECT_FALSE(event->starts_with("out") || event->starts_with("err")) << *event;
  }
}

// This process's resident memory in KiB.
long residentKilobytes() {
  const std::optional<std::string> status = testing::readFile("/proc/self/status");
  const std::size_t at = status->find("VmRSS:");
  // Skips the six characters of "VmRSS:"; `stol` then passes over the blanks and stops at the
  // unit, so "VmRSS:   5120 kB" gives 5120.
  return std::stol(status->substr(at + 6));
}

TEST(ProcessStreaming, AMergedRunReadsAChattyChildWithoutGrowing) {
  Spec spec = shellSpec("exec yes");
  std::mutex mutex;
  std::condition_variable ended;
  bool exited = false;
  // The callback refers to locals of this test, so the test has to wait for it before leaving.
  // Notifying under the lock keeps the condition variable alive until the call is over.
  Expected<std::shared_ptr<ChildProcess>> started = runMerged(spec, [&](ChildProcess&) {
    std::lock_guard guard(mutex);
    exited = true;
    ended.notify_all();
  });
  ASSERT_TRUE(started.has_value());
  // Lets start-up allocations settle before the first measurement. `yes` then writes for 5
  // seconds, and growth of 2048 KiB or more would mean that output is being kept.
  std::this_thread::sleep_for(500ms);
  const long start = residentKilobytes();
  std::this_thread::sleep_for(5s);
  EXPECT_LT(residentKilobytes() - start, 2048);
  EXPECT_TRUE((*started)->isRunning());
  (*started)->sendSignal(SIGKILL);
  std::unique_lock lock(mutex);
  // The predicate also covers an exit that was reported before the wait began.
  EXPECT_TRUE(ended.wait_for(lock, 10s, [&] { return exited; }));
  EXPECT_EQ((*started)->terminationStatus(), SIGKILL);
}

// A script line that writes where the shell's own three streams go, read
// before the line's redirection applies.
std::string ownStreamsInto(const std::filesystem::path& file) {
  // `$$` stays the main shell's process id inside `$(...)`, so the links read are the shell's own
  // and not those of the substitution, whose standard output is a pipe.
  return "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2); echo \"$streams\" >'" + file.string() + "'";
}

TEST(ProcessStreaming, ADetachedChildRunsOnTheNullDevice) {
  testing::TemporaryFolder folder;
  const std::filesystem::path streams = folder.path() / "streams";
  const auto start = std::chrono::steady_clock::now();
  Expected<std::shared_ptr<ChildProcess>> started = launchDetached(
      shellSpec("sleep 0.3; " + ownStreamsInto(streams)));
  ASSERT_TRUE(started.has_value());
  // The child sleeps for 0.3 seconds first, so returning in under 0.2 shows that the launch
  // doesn't wait for its end.
  EXPECT_LT(secondsSince(start), 0.2);
  EXPECT_TRUE((*started)->isRunning());
  ASSERT_TRUE(eventually([&] { return !(*started)->isRunning(); }));
  EXPECT_EQ(testing::readFile(streams), "/dev/null\n/dev/null\n/dev/null\n");
}

TEST(ProcessStreaming, AnAttachedChildHasOurStreamsAndGivesItsStatus) {
  testing::TemporaryFolder folder;
  const std::filesystem::path streams = folder.path() / "streams";
  EXPECT_EQ(runAttached(shellSpec(ownStreamsInto(streams) + "; exit 3")), 3);
  std::string ours;
  for (const char* fd : {"/proc/self/fd/0", "/proc/self/fd/1", "/proc/self/fd/2"}) {
    ours += std::filesystem::read_symlink(fd).string() + "\n";
  }
  // The child inherited our streams, so its three links must name the same targets as ours,
  // whatever the test runs on.
  EXPECT_EQ(testing::readFile(streams), ours);
  Spec missing = shellSpec("");
  missing.launchPath = "/nonexistent/program";
  EXPECT_EQ(runAttached(missing), std::nullopt);
}

}  // namespace
}  // namespace vorlix::ProcessRunner
