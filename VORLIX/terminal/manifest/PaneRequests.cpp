/*
 * Answers JSON requests about pane manifests, attention flags and long commands with JSON replies.
 * The entry point checks that the request is an object, then a chain of comparisons on "op" picks
 * the work, and operations not found there go to a second chain for attention. Small readers take
 * the fields out and throw when one is missing or has the wrong type, which becomes a
 * "bad_request" reply; refusals by the store keep their own codes. Around each request the
 * manifests are scanned, so that the counters of their publications miss none that the request
 * creates.
 */
#include "terminal/manifest/PaneRequests.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "base/MainQueue.h"
#include "terminal/FormatShortDuration.h"
#include "terminal/runtime/LongCommandNotifier.h"
#include "terminal/manifest/PaneLaunchEnvironment.h"
#include "terminal/manifest/SurfaceAttentionActions.h"
#include "terminal/manifest/SurfaceManifestKeys.h"

namespace vorlix {
namespace {

using Json = nlohmann::json;

// Thrown by the field readers and the operations, and turned into a reply in answer, so no
// operation has to pass such errors up itself.
struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Json errorJson(std::string_view code, std::string_view message) {
  return {{"error", {{"code", code}, {"message", message}}}};
}

// The reference points into the request and is good only while that lives. A field that is present
// but null is returned, not refused.
const Json& member(const Json& request, const char* name) {
  const auto found = request.find(name);
  if (found == request.end()) throw BadRequest(std::string("no \"") + name + "\"");
  return *found;
}

std::string text(const Json& request, const char* name) {
  const Json& value = member(request, name);
  if (!value.is_string()) throw BadRequest(std::string("\"") + name + "\" is not a text");
  return value.get<std::string>();
}

std::optional<std::string> optionalText(const Json& request, const char* name) {
  // Missing and null mean the same here; a value of another type still throws, through text.
  if (!request.contains(name) || request[name].is_null()) return std::nullopt;
  return text(request, name);
}

UUID pane(const Json& request) {
  const std::optional<UUID> id = UUID::fromString(text(request, "pane"));
  if (!id) throw BadRequest("\"pane\" is not a UUID");
  return *id;
}

SurfaceManifestSource source(const Json& request) {
  const std::optional<std::string> raw = optionalText(request, "source");
  // A request that names no source writes as an explicit one.
  if (!raw) return SurfaceManifestSource::explicit_;
  const std::optional<SurfaceManifestSource> parsed = surfaceManifestSource(*raw);
  if (!parsed) throw BadRequest("\"source\" is neither explicit nor derived");
  return *parsed;
}

std::vector<SurfaceManifestStore::Entry> entries(const Json& request) {
  const Json& list = member(request, "entries");
  if (!list.is_array()) throw BadRequest("\"entries\" is not a list");
  std::vector<SurfaceManifestStore::Entry> result;
  for (const Json& entry : list) {
    // The order of the tests matters: the first element is looked at only once the entry is known
    // to be a list of two.
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) {
      throw BadRequest("an entry is not a [key, value] pair");
    }
    // Entries keep the request's order, and a repeated key stays repeated for the store to deal
    // with.
    result.emplace_back(entry[0].get<std::string>(), AgentJSONValue::fromJson(entry[1]));
  }
  return result;
}

template <typename T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json();
}

Json valueOrNone(const std::optional<AgentJSONValue>& value) {
  // The two shapes keep a null value, {"value": null}, apart from no value at all, {"none": true}.
  return value ? Json{{"value", value->toJson()}} : Json{{"none", true}};
}

Json refsJson(const TerminalEventRefs& refs) {
  const auto id = [](const std::optional<UUID>& uuid) { return uuid ? Json(uuid->string()) : Json(); };
  return {{"tab", id(refs.tab)}, {"surface", id(refs.surface)}};
}

Json eventJson(const TerminalEventRecord& record) {
  Json payload;
  if (record.payload) {
    // An empty payload has to come out as {}; without this line it would stay null, which stands
    // for no payload.
    payload = Json::object();
    for (const auto& [key, value] : *record.payload) payload[key] = value.toJson();
  }
  return {{"type", record.type}, {"refs", refsJson(record.refs)}, {"payload", std::move(payload)}};
}

Json readJson(const SurfaceManifestSnapshot& snapshot, Date now) {
  // One instant is used for every field that depends on time, so the status, progress and display
  // status of a reply agree.
  const auto display = snapshot.displayStatus(now);
  return {{"title", orNull(snapshot.title())},
          {"role", orNull(snapshot.role())},
          {"model", orNull(snapshot.model())},
          {"agent", orNull(snapshot.agent())},
          {"task", orNull(snapshot.task())},
          {"description", orNull(snapshot.description())},
          {"status", orNull(snapshot.status(now))},
          {"progress", orNull(snapshot.progress(now))},
          {"displayStatus", display ? Json{display->first, display->second} : Json()},
          {"hasContent", snapshot.hasContent(now)}};
}

// "by": "operator" is the person at the keyboard; anything else, or
// nothing, an agent.
SurfaceAttentionActor actor(const Json& request) {
  // An absent "by" compares unequal to the text and so means the agent, but one that is not a text
  // is a bad request.
  return optionalText(request, "by") == "operator" ? SurfaceAttentionActor::operator_ : SurfaceAttentionActor::agent;
}

double number(const Json& request, const char* name) {
  const Json& value = member(request, name);
  if (!value.is_number()) throw BadRequest(std::string("\"") + name + "\" is not a number");
  return value.get<double>();
}

PaneLaunchEnvironment::Variables configuration(const Json& request) {
  PaneLaunchEnvironment::Variables variables;
  // A missing "config" is an empty one, while a null one is refused below as not an object.
  if (!request.contains("config")) return variables;
  const Json& config = request["config"];
  if (!config.is_object()) throw BadRequest("\"config\" is not an object");
  for (const auto& [name, value] : config.items()) {
    if (!value.is_string()) throw BadRequest("a variable of \"config\" is not a text");
    variables.emplace(name, value.get<std::string>());
  }
  return variables;
}

}  // namespace

PaneRequests::PaneRequests(SurfaceManifestStore& store, Hooks hooks) : store_(store), hooks_(std::move(hooks)) {}

Json PaneRequests::answer(const Json& request) {
  // Manifests made since the last request by other code are picked up before this request can
  // change them.
  followNewManifests();
  Json reply;
  try {
    // The readers look fields up by name, so this has to come before any of them.
    if (!request.is_object()) throw BadRequest("a request is a JSON object");
    reply = answerOperation(request);
  } catch (const BadRequest& bad) {
    reply = errorJson("bad_request", bad.what());
  }
  // Also reached after a bad request. A manifest the operation has just created is counted now, so
  // a "publications" request that follows sees it.
  followNewManifests();
  return reply;
}

Json PaneRequests::answerOperation(const Json& request) {
  const std::string op = text(request, "op");
  // The time comes from the main queue's clock, which "tick" reads too.
  const Date now = Date::fromTimePoint(MainQueue::shared().wallNow());
  if (op == "write") {
    const bool log = request.value("log", true);
    const auto written = store_.write(pane(request), entries(request), source(request), log);
    return written ? Json{{"ok", true}} : errorJson(written.error().code, written.error().message);
  }
  if (op == "clear") {
    const std::optional<std::string> key = optionalText(request, "key");
    // The view points into key, which therefore has to be a named local that outlives the call.
    // Without a key the store is given none.
    store_.clear(pane(request), key ? std::optional<std::string_view>(*key) : std::nullopt, source(request));
    return {{"ok", true}};
  }
  if (op == "forget") {
    store_.forget(pane(request));
    return {{"ok", true}};
  }
  if (op == "snapshot") {
    const std::optional<SurfaceManifestSnapshot> snapshot = store_.snapshot(pane(request));
    // A pane without a manifest gets null here, whereas "read" answers for it.
    return {{"manifest", snapshot ? snapshot->jsonObject(request.value("sources", false)) : Json()}};
  }
  if (op == "read") {
    const UUID id = pane(request);
    // An unknown pane is read as a blank snapshot, so the reply has the same fields as any other.
    return readJson(store_.snapshot(id).value_or(SurfaceManifestSnapshot{id}), now);
  }
  if (op == "validate") {
    const auto valid = SurfaceManifestKeys::validate(text(request, "key"), AgentJSONValue::fromJson(member(request, "value")));
    return valid ? Json{{"value", valid->toJson()}} : errorJson(valid.error().code, valid.error().message);
  }
  if (op == "clamp") return {{"text", SurfaceManifestKeys::clamp(text(request, "key"), text(request, "text"))}};
  if (op == "coerce") {
    const std::optional<std::string> type = optionalText(request, "type");
    return valueOrNone(SurfaceManifestKeys::coerce(text(request, "text"), type));
  }
  if (op == "percent") {
    const std::optional<double> fraction = SurfaceManifestKeys::parsePercent(text(request, "text"));
    return fraction ? Json{{"value", *fraction}} : Json{{"none", true}};
  }
  if (op == "advance") {
    // The hook is optional, and without it time cannot be moved by request.
    if (!hooks_.advance) throw BadRequest("the clock here is the real one");
    const Json& seconds = member(request, "seconds");
    if (!seconds.is_number() || seconds.get<double>() < 0) throw BadRequest("\"seconds\" is not a number of 0 or more");
    hooks_.advance(seconds.get<double>());
    return {{"ok", true}};
  }
  if (op == "events") {
    Json events = Json::array();
    // Without the hook the list is empty, not an error.
    if (hooks_.takeEvents) {
      for (const TerminalEventRecord& record : hooks_.takeEvents()) events.push_back(eventJson(record));
    }
    return {{"events", std::move(events)}};
  }
  if (op == "publications") {
    const auto found = publications_.find(pane(request));
    return {{"count", found != publications_.end() ? found->second.count : 0}};
  }
  if (op == "env") {
    PaneLaunchEnvironment::Variables environment = configuration(request);
    // The request's variables are in the map first, so they win over the pane's own ones of the
    // same name.
    PaneLaunchEnvironment::apply(environment, pane(request));
    return {{"env", environment}};
  }
  // An empty result means that the second chain does not know the operation either; a known one
  // that fails throws or returns an error reply.
  if (std::optional<Json> answered = answerAttention(op, request)) return std::move(*answered);
  throw BadRequest("unknown op \"" + op + "\"");
}

std::optional<Json> PaneRequests::answerAttention(const std::string& op, const Json& request) {
  if (op == "raise") {
    const std::optional<std::string> caller = optionalText(request, "caller");
    const std::optional<UUID> callerId = caller ? UUID::fromString(*caller) : std::nullopt;
    // Leaving the caller out is allowed, but one that cannot be read as a UUID is refused instead
    // of being treated as absent.
    if (caller && !callerId) throw BadRequest("\"caller\" is not a UUID");
    const auto raised = store_.raiseFlag(pane(request), text(request, "reason"), actor(request), callerId);
    return raised ? Json{{"ok", true}} : errorJson(raised.error().code, raised.error().message);
  }
  if (op == "lower") {
    store_.clearFlag(pane(request), actor(request));
    return Json{{"ok", true}};
  }
  if (op == "dismiss") {
    store_.dismissFlag(pane(request));
    return Json{{"ok", true}};
  }
  if (op == "suppress") {
    const Json& on = member(request, "on");
    // Only a JSON boolean will do; 0 and 1 are refused.
    if (!on.is_boolean()) throw BadRequest("\"on\" is not true or false");
    store_.setSuppressed(pane(request), on.get<bool>(), actor(request));
    return Json{{"ok", true}};
  }
  if (op == "flagged") {
    Json panes = Json::array();
    for (const SurfaceManifestStore::FlaggedPane& flagged : store_.snapshots()) {
      panes.push_back(flagged.surfaceId.string());
    }
    return Json{{"panes", std::move(panes)}};
  }
  if (op == "counts") {
    return Json{{"flagged", store_.flaggedCount.get()},
                {"suppressed", store_.suppressedCount.get()},
                {"revision", store_.attentionRevision.get()}};
  }
  if (op == "focusOldest") {
    // Null tells the client that no pane was revealed.
    const std::optional<UUID> revealed = SurfaceAttentionActions::focusOldestFlagged(store_);
    return Json{{"pane", revealed ? Json(revealed->string()) : Json()}};
  }
  if (op == "tick") {
    store_.decayTick(Date::fromTimePoint(MainQueue::shared().wallNow()));
    return Json{{"ok", true}};
  }
  if (op == "signals") {
    const auto found = publications_.find(pane(request));
    // Signals count the manifest's own changed signal, and "publications" the changes of its
    // snapshot. A pane not followed yet has 0.
    return Json{{"count", found != publications_.end() ? found->second.signals : 0}};
  }
  if (op == "longCommand") {
    // The notifier is the application's shared one, so a threshold set through "setThreshold"
    // applies beyond this request.
    LongCommandNotifier::shared().notify(text(request, "command"), pane(request), number(request, "duration"));
    return Json{{"ok", true}};
  }
  if (op == "threshold") return Json{{"seconds", LongCommandNotifier::shared().thresholdSeconds()}};
  if (op == "setThreshold") {
    LongCommandNotifier::shared().setThresholdSeconds(number(request, "seconds"));
    return Json{{"ok", true}};
  }
  if (op == "duration") {
    const double duration = number(request, "seconds");
    // NaN is not below 0 by comparison, so the finiteness test is what stops it, along with
    // infinity.
    if (!std::isfinite(duration) || duration < 0) throw BadRequest("\"seconds\" is not a finished command's duration");
    return Json{{"text", formatShortDuration(duration)}};
  }
  return std::nullopt;
}

// Gives each manifest in the store a counter entry and connects to it once. A pane whose manifest
// was forgotten and made again has a new object under the same id: it is connected afresh, and the
// counts go on from where they were.
void PaneRequests::followNewManifests() {
  for (const auto& [id, manifest] : store_.manifests()) {
    // An existing entry is returned untouched, with its counts.
    const auto entry = publications_.try_emplace(id).first;
    // Already connected; going on would replace the connection and count the manifest's present
    // content a second time.
    if (entry->second.followed.lock() == manifest) continue;
    entry->second.followed = manifest;
    // Content that was there before connecting was published unheard, so it counts as one. A write
    // that creates a manifest with a title thus gives 1, and the next publication 2; a blank
    // manifest starts with 0.
    entry->second.count += manifest->snapshot.get() == SurfaceManifestSnapshot{id} ? 0 : 1;
    // Both handlers keep pointers to counters inside the entry, so an entry must neither move nor
    // go away while its connections are live.
    entry->second.connection = manifest->snapshot.changed.connect(
        [count = &entry->second.count](const SurfaceManifestSnapshot&) { ++*count; });
    entry->second.signalConnection = manifest->changed.connect([signals = &entry->second.signals] { ++*signals; });
  }
}

}  // namespace vorlix
