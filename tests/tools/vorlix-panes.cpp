// vorlix-panes: the panes' stores and models over their real code, driven
// by JSON lines.
//
//   vorlix-panes < REQUESTS
//
// Each line of standard input is one request {"op":…, …}, answered by one
// JSON line on standard output; a request that cannot be run is answered
// with {"error":{"code":"bad_request","message":…}}. Everything runs on a
// virtual main queue whose wall clock starts at the real time and moves only
// with {"op":"advance","seconds":S}, timers firing on the way; the event log
// keeps every record for {"op":"events"}. The user defaults, the data folder
// and the XDG folders are those the environment names. Exit 0 at the end of
// the input.
//
// The pane manifest store: see PaneRequests.h for its operations; live
// panes and the notification centre: see vorlix-panes-attention.cpp; pane
// runtimes: see vorlix-panes-runtime.cpp; tab activity, pins and archives:
// see vorlix-panes-tabs.cpp; the Queue panel's attachment store: see
// vorlix-panes-queue.cpp.
// The search history and the search over all tabs:
//   {"op":"searchHistory"[,"record":Q]} → {"entries":[…]}, after recording Q
//   {"op":"searchHistoryClear"} → {"entries":[]}
//   {"op":"crossTabPanes","panes":[{"window":W,"title":T,"text":X}…]}
//     → {"ok":true}: the panes the searches read
//   {"op":"crossTabSearch","query":Q,"regex":B,"caseSensitive":B}
//     → {"results":[{"windowTitle","surfaceTitle","line","text"}…],
//        "error":E or null,"history":[…]} once the matching has published

#include <chrono>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/AgentJSONValue.h"
#include "base/Defaults.h"
#include "base/MainThread.h"
#include "terminal/StandInEventLog.h"
#include "terminal/manifest/PaneRequests.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "vorlix-panes.h"

namespace {

using nlohmann::json;

json badRequest(std::string_view message) { return {{"error", {{"code", "bad_request"}, {"message", message}}}}; }

// The groups asked in turn before the manifest store, which answers the rest.
constexpr std::optional<json> (*request_groups[])(const json&, PanesHarness&) = {
    runSearchRequest, runAttentionRequest, runRuntimeRequest, runTabRequest, runQueueRequest, runAgentRequest};

json answer(const std::string& line, PanesHarness& harness, vorlix::PaneRequests& manifests) {
  const json request = json::parse(line, nullptr, false);
  if (request.is_discarded()) return badRequest("a request is one line of JSON");
  if (!request.is_object() || !request.contains("op")) return badRequest("a request is an object with an op");
  try {
    for (const auto group : request_groups) {
      if (std::optional<json> answered = group(request, harness)) return *answered;
    }
  } catch (const json::exception& failure) {
    return badRequest(failure.what());
  }
  return manifests.answer(request);
}

}  // namespace

int main() {
  vorlix::MainThread::adopt();
  PanesHarness harness;
  harness.queue.setWallNow(std::chrono::system_clock::now());
  vorlix::VORLIXNotificationCenter::install(&harness.center);
  std::mutex lock;
  std::vector<vorlix::TerminalEventRecord> recorded;
  vorlix::StandInEventLog log(vorlix::Defaults::standard(), [&](vorlix::TerminalEventRecord record) {
    const std::lock_guard hold(lock);
    recorded.push_back(std::move(record));
  });
  vorlix::TerminalEventLog::install(&log);
  vorlix::PaneRequests manifests(
      vorlix::SurfaceManifestStore::shared(),
      {.advance =
           [&harness](double seconds) {
             harness.queue.advance(
                 std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
           },
       .takeEvents =
           [&] {
             log.drain();
             const std::lock_guard hold(lock);
             return std::exchange(recorded, {});
           }});
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    const json answered = answer(line, harness, manifests);
    // What the request left to do, the defaults' write among it.
    harness.queue.runUntilIdle();
    std::cout << vorlix::compactJson(answered) << '\n' << std::flush;
  }
  return 0;
}
