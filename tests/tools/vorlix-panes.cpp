// vorlix-panes: the pane manifest store driven by JSON lines.
//
//   vorlix-panes < REQUESTS
//
// Each line of standard input is one request, answered by one JSON line on
// standard output (see PaneRequests.h for the operations). The stores are
// the application's own, on a virtual main queue whose wall clock starts at
// the real time and moves only with {"op":"advance","seconds":S}, timers
// firing on the way; the event log keeps every record for {"op":"events"}.
// The data folder, the user defaults and the XDG folders are those the
// environment names. A line that is not JSON is answered with a bad_request
// error. Exit 0 at the end of the input.

#include <chrono>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Defaults.h"
#include "base/MainThread.h"
#include "base/testing/ManualMainQueue.h"
#include "terminal/StandInEventLog.h"
#include "terminal/manifest/PaneRequests.h"
#include "terminal/manifest/SurfaceManifestStore.h"

int main() {
  vorlix::MainThread::adopt();
  vorlix::testing::ManualMainQueue queue;
  queue.setWallNow(std::chrono::system_clock::now());
  std::mutex lock;
  std::vector<vorlix::TerminalEventRecord> recorded;
  vorlix::StandInEventLog log(vorlix::Defaults::standard(), [&](vorlix::TerminalEventRecord record) {
    const std::lock_guard hold(lock);
    recorded.push_back(std::move(record));
  });
  vorlix::TerminalEventLog::install(&log);
  vorlix::PaneRequests requests(
      vorlix::SurfaceManifestStore::shared(),
      {.advance =
           [&queue](double seconds) {
             queue.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
           },
       .takeEvents =
           [&] {
             log.drain();
             const std::lock_guard hold(lock);
             return std::exchange(recorded, {});
           }});
  std::string line;
  while (std::getline(std::cin, line)) {
    const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
    const nlohmann::json answer =
        request.is_discarded()
            ? nlohmann::json{{"error", {{"code", "bad_request"}, {"message", "a request is one line of JSON"}}}}
            : requests.answer(request);
    std::cout << vorlix::compactJson(answer) << '\n' << std::flush;
    queue.runUntilIdle();
  }
  vorlix::TerminalEventLog::install(nullptr);
  return 0;
}
