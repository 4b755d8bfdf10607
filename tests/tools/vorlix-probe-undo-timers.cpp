// debounce SCRIPT: new DELAY, schedule NAME, cancel, destroy, advance SECONDS;
// prints "ran NAME at T" for each run, T the virtual time in seconds.
// cache SCRIPT: new DURATION, get, advance SECONDS, destroy; each new cache's
// fetch counts its calls and gives that count; prints "value N fetches M" for
// each get.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "base/CachedValue.h"
#include "base/Debouncer.h"
#include "base/MainThread.h"
#include "base/testing/ManualMainQueue.h"
#include "vorlix-probe-undo.h"

namespace vorlix::probe {

namespace {

using testing::ManualMainQueue;

void printOut(const std::string& line) { std::puts(line.c_str()); }

// The operations both scripts share: the queue's clock and the object's end.
template <class Object>
std::optional<int> commonOperation(const ScriptLine& line, ManualMainQueue& queue, std::optional<Object>& object) {
  const std::vector<std::string>& words = line.words;
  if (words[0] == "advance" && words.size() == 2) {
    const auto duration = parseSeconds(words[1]);
    if (!duration) return badLine(line, "not seconds");
    queue.advance(*duration);
    return 0;
  }
  if (words[0] == "destroy" && words.size() == 1) {
    object.reset();
    return 0;
  }
  return std::nullopt;
}

}  // namespace

int debounceScript(std::span<char* const> arguments) {
  MainThread::adopt();
  ManualMainQueue queue;
  const auto start = queue.now();
  std::optional<Debouncer> debouncer;
  for (const ScriptLine& line : scriptLines(arguments[0])) {
    const std::vector<std::string>& words = line.words;
    if (const std::optional<int> status = commonOperation(line, queue, debouncer)) {
      if (*status != 0) return *status;
    } else if (words[0] == "new" && words.size() == 2) {
      const auto delay = parseSeconds(words[1]);
      if (!delay) return badLine(line, "not seconds");
      debouncer.emplace(*delay, queue);
    } else if (!debouncer) {
      return badLine(line, "no debouncer");
    } else if (words[0] == "schedule" && words.size() == 2) {
      debouncer->schedule([&queue, start, name = words[1]] {
        printOut(fmt::format("ran {} at {:.3f}", name, std::chrono::duration<double>(queue.now() - start).count()));
      });
    } else if (words[0] == "cancel" && words.size() == 1) {
      debouncer->cancel();
    } else {
      return badLine(line, "unknown operation");
    }
  }
  return 0;
}

int cacheScript(std::span<char* const> arguments) {
  MainThread::adopt();
  ManualMainQueue queue;
  int fetches = 0;
  std::optional<CachedValue<int>> cache;
  for (const ScriptLine& line : scriptLines(arguments[0])) {
    const std::vector<std::string>& words = line.words;
    if (const std::optional<int> status = commonOperation(line, queue, cache)) {
      if (*status != 0) return *status;
    } else if (words[0] == "new" && words.size() == 2) {
      const auto duration = parseSeconds(words[1]);
      if (!duration) return badLine(line, "not seconds");
      fetches = 0;
      cache.emplace([&fetches] { return ++fetches; }, *duration, queue,
                    [&queue] { return queue.now().time_since_epoch(); });
    } else if (!cache) {
      return badLine(line, "no cache");
    } else if (words[0] == "get" && words.size() == 1) {
      const int value = cache->get();
      printOut(fmt::format("value {} fetches {}", value, fetches));
    } else {
      return badLine(line, "unknown operation");
    }
  }
  return 0;
}

}  // namespace vorlix::probe
