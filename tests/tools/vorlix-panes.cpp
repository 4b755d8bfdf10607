// vorlix-panes: the pane add-ons over their real stores, driven by JSON
// lines.
//
//   vorlix-panes < requests
//
// Every line of standard input is one request {"op":…, …}; every answer is
// one line of JSON, {"error":{"code":…,"message":…}} for a request that
// cannot be run. The user defaults, the data folder and the XDG folders
// are those the environment names; everything runs on a virtual main
// queue. Requests:
//
//   {"op":"searchHistory"[,"record":Q]} → {"entries":[…]}, after recording Q
//   {"op":"searchHistoryClear"} → {"entries":[]}
//   {"op":"crossTabPanes","panes":[{"window":W,"title":T,"text":X}…]}
//     → {"ok":true}: the panes the searches read
//   {"op":"crossTabSearch","query":Q,"regex":B,"caseSensitive":B}
//     → {"results":[{"windowTitle","surfaceTitle","line","text"}…],
//        "error":E or null,"history":[…]} once the matching has published

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "base/MainThread.h"
#include "vorlix-panes.h"

namespace {

using nlohmann::json;

// The request groups, each asked in turn.
constexpr std::optional<json> (*request_groups[])(const json&, PanesHarness&) = {runSearchRequest};

json errorAnswer(std::string_view code, std::string_view message) {
  return {{"error", {{"code", code}, {"message", message}}}};
}

json answer(const std::string& line, PanesHarness& harness) {
  const json request = json::parse(line, nullptr, false);
  if (!request.is_object() || !request.contains("op")) return errorAnswer("badRequest", "a request is an object with an op");
  try {
    for (const auto group : request_groups) {
      if (std::optional<json> answered = group(request, harness)) return *answered;
    }
  } catch (const json::exception& failure) {
    return errorAnswer("badRequest", failure.what());
  }
  return errorAnswer("unknownOp", request["op"].dump());
}

}  // namespace

int main() {
  vorlix::MainThread::adopt();
  PanesHarness harness;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    const json answered = answer(line, harness);
    // What the request left to do, the defaults' write among it.
    harness.queue.runUntilIdle();
    std::cout << answered.dump() << '\n' << std::flush;
  }
  return 0;
}
