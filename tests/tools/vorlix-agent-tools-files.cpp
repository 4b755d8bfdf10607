// vorlix-agent-tools' request on the shared cache of files read in a turn,
// which keeps its contents from one request to the next:
//   {"op":"readCache","calls":[{"fn":"insert"|"lookup"|"removeBucket",
//     "turn":U,"path":S,"size":N,"mtime":X,"contents":S}…]} →
//     {"answers":[{"contents":S|null}…],"buckets":{U:{"paths":[…],
//     "bytes":N}}}: the calls awaited in order, one answer per lookup; the
//     paths of each bucket from the most recently used to the least

#include <cstdint>
#include <string>

#include "agent/tools/files/AgentReadFileCache.h"
#include "base/testing/BlockingWait.h"
#include "vorlix-agent-tools.h"

namespace {

using nlohmann::json;
using vorlix::AgentReadFileCache;
using vorlix::testing::blockingWait;

vorlix::UUID turnOf(const json& call) {
  const std::string text = call.at("turn").get<std::string>();
  const std::optional<vorlix::UUID> turn = vorlix::UUID::fromString(text);
  if (!turn) throw BadRequest(text + " is not a UUID");
  return *turn;
}

// One call; the contents a lookup gave, none for the other calls.
std::optional<json> run(const json& call, vorlix::testing::ManualMainQueue& queue) {
  AgentReadFileCache& cache = AgentReadFileCache::shared();
  const std::string fn = call.at("fn").get<std::string>();
  const auto path = [&call] { return call.at("path").get<std::string>(); };
  const auto mtime = [&call] { return call.at("mtime").get<double>(); };
  const auto size = [&call] { return call.at("size").get<std::int64_t>(); };
  if (fn == "lookup") {
    const std::optional<std::string> contents =
        blockingWait(cache.lookup(turnOf(call), path(), mtime(), size()), queue);
    return json{{"contents", contents ? json(*contents) : json(nullptr)}};
  }
  if (fn == "insert") {
    blockingWait(cache.insert(turnOf(call), path(), size(), call.at("contents").get<std::string>(), mtime()), queue);
  } else if (fn == "removeBucket") {
    blockingWait(cache.removeBucket(turnOf(call)), queue);
  } else {
    throw BadRequest("unknown fn " + fn);
  }
  return std::nullopt;
}

json readCache(const json& request, ToolsDesktop& desktop) {
  json answers = json::array();
  for (const json& call : request.at("calls")) {
    if (std::optional<json> answer = run(call, desktop.windows.queue)) answers.push_back(std::move(*answer));
  }
  json buckets = json::object();
  for (const auto& [turn, bucket] : blockingWait(AgentReadFileCache::shared().buckets(), desktop.windows.queue)) {
    buckets[turn.string()] = {{"paths", bucket.paths}, {"bytes", bucket.bytes}};
  }
  return {{"answers", std::move(answers)}, {"buckets", std::move(buckets)}};
}

}  // namespace

std::optional<json> answerFileRequest(const json& request, ToolsDesktop& desktop) {
  if (request.at("op").get<std::string>() == "readCache") return readCache(request, desktop);
  return std::nullopt;
}
