/*
 * Crashes child processes on purpose and checks what the recorder leaves on disk. A first child
 * runs `init` and dies by a signal, which leaves an envelope in the pending folder; a second child
 * only runs `init`, which moves that crash to the state folder, where the test parses it. The
 * fixture points the cache and state folders into a temporary directory, so a test sees only its
 * own files. Other cases cover a thread without a surface, a closed recorder and a start that
 * fails.
 */
#include "crash/Recorder.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "crash/Envelope.h"
#include "crash/SignalHandler.h"
#include "crash/ThreadContext.h"
#include "platform/TestEnvironment.h"
#include "platform/ThreadSpawn.h"
#include "support/ChildRun.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::crash {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// How a crash is caused.
void writeThroughNull() {
  // Both the pointer and its target are volatile, so the compiler can neither see that the pointer
  // is null nor drop the store.
  volatile int* volatile target = nullptr;
  *target = 1;
}

// Read afresh on every call, so the compiler cannot conclude that the recursion never ends.
volatile bool keep_recursing = true;
int recurse(int depth) {
  volatile char frame[256];
  frame[0] = char(depth);
  if (!keep_recursing) return frame[0];
  // The addition after the call needs this frame's array, which keeps the call from being turned
  // into a loop that uses no stack.
  return recurse(depth + 1) + frame[0];
}
void recurseWithoutEnd() { (void)recurse(0); }

// Runs `crash` on a new core thread that works for a surface as `type`.
void onThread(ThreadType type, const SizeSource* size, void (*crash)()) {
  // Lives on the caller's stack while the thread reads it; the join below keeps it there long
  // enough.
  struct Work {
    ThreadType type;
    const SizeSource* size;
    void (*crash)();
  } work{type, size, crash};
  const Result<pthread_t> thread = platform::spawnThread(
      [](void* argument) -> void* {
        const Work& w = *static_cast<const Work*>(argument);
        const ThreadContextScope scope(w.type, w.size);
        w.crash();
        return nullptr;
      },
      &work);
  if (thread) pthread_join(*thread, nullptr);
}

void onCallingThread(ThreadType type, const SizeSource* size, void (*crash)()) {
  // The scope must still be open when the crash comes, since the handler reads the thread's
  // context at that moment.
  const ThreadContextScope scope(type, size);
  crash();
}

struct Fixture {
  nimbrel::testing::TemporaryDirectory home;
  platform::testing::TestEnvironment environment;

  Fixture() {
    environment.variables = {{"HOME", home.path().string()},
                             {"XDG_CACHE_HOME", home / "cache"},
                             {"XDG_STATE_HOME", home / "state"}};
  }

  // A child that starts the recorder, as a process's start-up does. The
  // sanitizer's own handlers are taken out first: its report would replace
  // the signal's default ending that the recorder hands the signal back to.
  nimbrel::testing::ChildEnd child(const std::function<void()>& then) const {
    return nimbrel::testing::runInChild([&] {
      // The deaths here are intended, so they should leave no core files behind.
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      for (const int signal : crash_signals) std::signal(signal, SIG_DFL);
      if (const Result<void> started = init(heapAllocator(), environment); !started) {
        // A failed `init` ends the child by exit status instead of a signal; the message then
        // shows up in the output that the signal checks print.
        std::fprintf(stderr, "init failed: %s\n", errorName(started.error()).data());
        std::_Exit(3);
      }
      then();
    });
  }
};

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  // A folder that was never made counts as empty, so an emptiness check holds in either case.
  if (fs::exists(folder)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  }
  return files;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(Recorder, ACrashIsKeptAtTheNextStartWithItsThreadAndItsSurfacesGrid) {
  struct Case {
    const char* name;
    void (*run)(ThreadType, const SizeSource*, void (*)());
    ThreadType type;
    void (*crash)();
    int signal;
    const char* exception;
  };
  // The cases take different ways through the handler: the null write faults again on return,
  // abort's signal has to be raised again, and the recursion exhausts the stack, so that the
  // handler needs another one and must not unwind.
  const Case cases[] = {
      {"a null write on the renderer thread", onThread, ThreadType::renderer, writeThroughNull, SIGSEGV, "SIGSEGV"},
      {"abort on the main thread", onCallingThread, ThreadType::main, [] { std::abort(); }, SIGABRT, "SIGABRT"},
      {"unbounded recursion on the io thread", onThread, ThreadType::io, recurseWithoutEnd, SIGSEGV, "SIGSEGV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const nimbrel::testing::ChildEnd crashed = f.child([&] {
      // Belongs to the child's own function, which is still running when the crash happens, so the
      // handler can load it.
      SizeSource size;
      // Gives the grid expected below: 800 / 10 is 80 columns and 600 / 20 is 30 rows.
      size.store({.screen_width = 800, .screen_height = 600, .cell_width = 10, .cell_height = 20});
      c.run(c.type, &size, c.crash);
    });
    EXPECT_EQ(crashed.signal, c.signal) << crashed.error_output;
    EXPECT_EQ(filesIn(f.home.path() / "cache/nimbrel/sentry/pending").size(), 1u);

    // Does nothing after `init`: the sweep of the pending folder is all that this second run is
    // for.
    const nimbrel::testing::ChildEnd restarted = f.child([] {});
    EXPECT_EQ(restarted.signal, 0) << restarted.error_output;
    EXPECT_TRUE(filesIn(f.home.path() / "cache/nimbrel/sentry/pending").empty());
    const std::vector<fs::path> kept = filesIn(f.home.path() / "state/nimbrel/crash");
    ASSERT_EQ(kept.size(), 1u);
    // The pattern is that of a random UUID: version digit 4, then a variant digit from 8 to b.
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"
                                            "\\.nimbrelcrash")))
        << kept[0];
    EXPECT_EQ(fs::status(kept[0]).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const std::string bytes = contents(kept[0]);
    const Result<Envelope> envelope = parseEnvelope(bytes);
    ASSERT_TRUE(envelope) << errorName(envelope.error());
    ASSERT_EQ(envelope->items.size(), 1u);
    ASSERT_EQ(envelope->items[0].type, ItemType::event);
    json event = json::parse(envelope->items[0].payload, nullptr, false);
    ASSERT_TRUE(event.is_object()) << envelope->items[0].payload;
    // The handler writes both ids from the same prepared text.
    EXPECT_EQ(event["event_id"], envelope->header["event_id"]);
    EXPECT_EQ(event["level"], "fatal");
    EXPECT_EQ(event["tags"]["thread-type"], threadTypeName(c.type));
    for (const Tag& tag : buildTags()) EXPECT_EQ(event["tags"][std::string(tag.key)], tag.value);
    EXPECT_EQ(event["contexts"]["Dimensions"],
              json::parse(R"({"screen-width":800,"screen-height":600,"grid-columns":80,"grid-rows":30,)"
                          R"("cell-width":10,"cell-height":20})"));
    EXPECT_EQ(event["contexts"]["os"]["name"], "Linux");
    const json& exception = event["exception"]["values"][0];
    EXPECT_EQ(exception["type"], c.exception);
    EXPECT_EQ(exception["mechanism"]["type"], "signalhandler");
    EXPECT_EQ(exception["mechanism"]["meta"]["signal"]["number"], c.signal);
    // Holds for the stack overflow too: the interrupted instruction is reported even when nothing
    // is unwound.
    EXPECT_FALSE(exception["stacktrace"]["frames"].empty());
    EXPECT_FALSE(event["debug_meta"]["images"].empty());
  }
}

TEST(Recorder, ACrashOnAThreadWorkingForNoSurfaceHasNoThreadTypeOrGrid) {
  Fixture f;
  // No ThreadContextScope is open in this child, so the handler finds no context and leaves both
  // parts out.
  const nimbrel::testing::ChildEnd crashed = f.child([] { writeThroughNull(); });
  EXPECT_EQ(crashed.signal, SIGSEGV) << crashed.error_output;
  ASSERT_EQ(f.child([] {}).signal, 0);
  const std::vector<fs::path> kept = filesIn(f.home.path() / "state/nimbrel/crash");
  ASSERT_EQ(kept.size(), 1u);
  const std::string bytes = contents(kept[0]);
  const Result<Envelope> envelope = parseEnvelope(bytes);
  ASSERT_TRUE(envelope);
  // On a const value, [] requires the key to exist; the handler writes "tags" and "contexts" into
  // the event whatever the thread.
  const json event = json::parse(envelope->items.at(0).payload, nullptr, false);
  EXPECT_FALSE(event["tags"].contains("thread-type"));
  EXPECT_FALSE(event["contexts"].contains("Dimensions"));
}

TEST(Recorder, AfterCloseACrashEndsTheProcessUnrecorded) {
  Fixture f;
  const nimbrel::testing::ChildEnd crashed = f.child([] {
    close();
    writeThroughNull();
  });
  // The default action is back in place, so the same write still kills the child.
  EXPECT_EQ(crashed.signal, SIGSEGV) << crashed.error_output;
  EXPECT_TRUE(filesIn(f.home.path() / "cache/nimbrel/sentry/pending").empty());
}

TEST(Recorder, AStartThatFailsLeavesItsErrorOnStandardError) {
  Fixture f;
  // A regular file takes the place of the cache folder, so making nimbrel/sentry/pending below it
  // fails.
  std::ofstream(f.home / "cache") << "a file where the folder would be";
  // The fixture's `child` would exit when `init` fails, so this runs `start` in a bare child.
  const nimbrel::testing::ChildEnd ended = nimbrel::testing::runInChild([&] {
    const Result<pthread_t> thread = start(heapAllocator(), f.environment);
    if (thread) pthread_join(*thread, nullptr);
  });
  // A recorder that cannot start does not bring the process down; only the line from its thread
  // tells of it.
  EXPECT_EQ(ended.signal, 0);
  EXPECT_EQ(ended.error_output, "error: NotDir\n");
}

}  // namespace
}  // namespace nimbrel::crash
