// vorlix-defaults: the user defaults of the XDG folders of its environment,
// as the application keeps them, for tests and reviewers.
//
//   vorlix-defaults read KEY            the value in the file's JSON form; exit 1 when the key has none
//   vorlix-defaults write KEY JSON      sets the value, given in that form
//   vorlix-defaults delete KEY          removes the key
//   vorlix-defaults watch KEY SECONDS   each new value (null once it has none) as one line, for SECONDS
//
// Exit 2 for a bad command line.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/Defaults.h"
#include "base/LoopMainQueue.h"
#include "base/MainThread.h"

namespace {

using vorlix::Defaults;
using vorlix::DefaultsValue;

constexpr std::string_view usage =
    "usage: vorlix-defaults read KEY | write KEY JSON | delete KEY | watch KEY SECONDS\n";

int badUsage() {
  std::fputs(usage.data(), stderr);
  return 2;
}

void printLine(const std::optional<DefaultsValue>& value) {
  const std::string line = value ? vorlix::formatDefaultsValue(*value) : "null";
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int read(Defaults& defaults, const std::string& key) {
  const std::optional<DefaultsValue> value = defaults.object(key);
  if (!value) return 1;
  printLine(value);
  return 0;
}

int write(Defaults& defaults, const std::string& key, std::string_view json) {
  std::optional<DefaultsValue> value = vorlix::parseDefaultsValue(json);
  if (!value) {
    std::fprintf(stderr, "vorlix-defaults: not a value: %.*s\n", static_cast<int>(json.size()), json.data());
    return 2;
  }
  defaults.set(key, std::move(*value));
  defaults.flush();
  return 0;
}

int watch(vorlix::LoopMainQueue& queue, Defaults& defaults, const std::string& key, std::string_view seconds_text) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(seconds_text.data(), seconds_text.data() + seconds_text.size(), seconds);
  if (error != std::errc() || end != seconds_text.data() + seconds_text.size() || seconds < 0) return badUsage();
  bool first = true;
  const vorlix::Connection observation = defaults.observe(key, [&first](const std::optional<DefaultsValue>& value) {
    // The value the key has at the start is no news.
    if (!std::exchange(first, false)) printLine(value);
  });
  queue.postAfter(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)),
                  [&queue] { queue.stop(); });
  queue.run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  const int arguments = command == "write" || command == "watch" ? 4 : command == "read" || command == "delete" ? 3 : 0;
  if (arguments == 0 || argc != arguments) return badUsage();
  const std::string key = argv[2];

  vorlix::MainThread::adopt();
  vorlix::LoopMainQueue queue;
  vorlix::MainQueue::install(queue);
  Defaults defaults(Defaults::standardFolder(vorlix::Environment::process()), queue);
  if (command == "read") return read(defaults, key);
  if (command == "write") return write(defaults, key, argv[3]);
  if (command == "watch") return watch(queue, defaults, key, argv[3]);
  defaults.remove(key);
  defaults.flush();
  return 0;
}
