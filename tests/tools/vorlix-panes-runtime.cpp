// vorlix-panes' requests over pane runtimes of their own, outside every
// registry, on the virtual clock:
//   {"op":"runtime","pane":U,"shellPid":N} → the runtime's fields: a new
//     runtime for the pane, in place of one it had
//   {"op":"apply","pane":U,"update":{…}} → the fields after the update,
//     whose keys are cpuPercent, rss, foregroundPid, foregroundCommand,
//     foregroundArgv, foregroundStartTime, lastExitCode, gitBranch and
//     venvLabel, each optional
//   {"op":"commandFinished","pane":U,"exit":N,"durationNs":N} → the fields
//     after the shell's report
//   {"op":"applySample","pane":U,"update":{…},"cpuTotalNs":N} → the fields
//     after the sample, its CPU share from the pane's previous sample
//   {"op":"statsUpdate","cpu":X,"rss":N} → {"cpu":X,"rss":N} as stored
//   {"op":"posted"} → {"posted":[{"pane","command","duration"}…]}: the
//     runtimes' finished-command notices since the last call

#include <optional>
#include <string>

#include "terminal/runtime/TabRuntimeJson.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "vorlix-panes.h"

namespace {

using nlohmann::json;

template <class T>
std::optional<T> optionalField(const json& object, const char* key) {
  if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
  return object.at(key).get<T>();
}

vorlix::TabRuntimeUpdate updateFrom(const json& object) {
  return {.cpuPercent = object.value("cpuPercent", 0.0),
          .rss = object.value("rss", std::uint64_t{0}),
          .foregroundPid = optionalField<std::int32_t>(object, "foregroundPid"),
          .foregroundCommand = optionalField<std::string>(object, "foregroundCommand"),
          .foregroundArgv = optionalField<std::string>(object, "foregroundArgv"),
          .foregroundStartTime = optionalField<double>(object, "foregroundStartTime"),
          .lastExitCode = optionalField<std::int32_t>(object, "lastExitCode"),
          .gitBranch = optionalField<std::string>(object, "gitBranch"),
          .venvLabel = optionalField<std::string>(object, "venvLabel")};
}

json badRequest(std::string_view message) { return {{"error", {{"code", "bad_request"}, {"message", message}}}}; }

json takePosted(PanesHarness& harness) {
  json posted = json::array();
  for (const vorlix::testing::PostedNotification& notice : harness.runtimePosts.posted()) {
    const auto* const runtime = static_cast<const vorlix::TabRuntime*>(notice.sender);
    posted.push_back({{"pane", runtime->surfaceId.string()},
                      {"command", notice.userInfo.get<std::string>("command").value_or("")},
                      {"duration", notice.userInfo.get<double>("duration").value_or(0)}});
  }
  harness.runtimePosts.clear();
  return {{"posted", posted}};
}

}  // namespace

std::optional<json> runRuntimeRequest(const json& request, PanesHarness& harness) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "posted") return takePosted(harness);
  if (op == "statsUpdate") {
    vorlix::TabRuntimeStats stats;
    stats.update(request.at("cpu").get<double>(), request.at("rss").get<std::uint64_t>());
    return json{{"cpu", stats.cpuPercent.get()}, {"rss", stats.rss.get()}};
  }
  if (op != "runtime" && op != "apply" && op != "commandFinished" && op != "applySample") return std::nullopt;
  const std::optional<vorlix::UUID> pane = vorlix::UUID::fromString(request.at("pane").get<std::string>());
  if (!pane) return badRequest("\"pane\" is not a UUID");
  if (op == "runtime") {
    auto& made = harness.runtimes[*pane];
    made = std::make_unique<vorlix::TabRuntime>(request.at("shellPid").get<std::int32_t>(), *pane);
    return vorlix::tabRuntimeJson(*made);
  }
  const auto found = harness.runtimes.find(*pane);
  if (found == harness.runtimes.end()) return badRequest("the pane has no runtime");
  vorlix::TabRuntime& runtime = *found->second;
  if (op == "apply") {
    runtime.apply(updateFrom(request.at("update")));
  } else if (op == "commandFinished") {
    runtime.recordCommandFinished(request.at("exit").get<std::int32_t>(),
                                  request.value("durationNs", std::uint64_t{0}));
  } else {
    vorlix::TabRuntimeRegistry::applySample(runtime, updateFrom(request.at("update")),
                                            request.at("cpuTotalNs").get<std::uint64_t>(), harness.queue.now());
  }
  return vorlix::tabRuntimeJson(runtime);
}
