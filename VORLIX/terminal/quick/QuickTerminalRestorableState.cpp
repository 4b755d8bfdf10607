/*
 * Turns the quick terminal's state into JSON and back, in two layers. encodeTerminalRestorable
 * wraps the result of encode with a version, and decodeTerminalRestorable checks that version
 * before handing the inner part to decode. Decoding is all or nothing: the helpers return nullopt
 * at the first value that does not fit, and decode passes that on instead of a partly filled
 * state. Of the two layers, only the outer one logs.
 */
#include "terminal/quick/QuickTerminalRestorableState.h"

#include "base/Date.h"
#include "base/Logger.h"
#include "terminal/session/SessionSurfaceTree.h"

namespace vorlix {
namespace {

using Json = nlohmann::json;
using Entry = QuickTerminalScreenStateCache::DisplayEntry;

constexpr Logger restorable_log{"AppDelegate"};
// Both the version written and the lowest one accepted on reading. A higher version passes the
// check, and its state is tried as it stands.
constexpr int restorable_version = 1;
constexpr std::string_view restorable_name = "QuickTerminalRestorableState";

// decodeEntry reads these arrays by index, so their order and length must change in both places
// together.
Json encodeEntry(const Entry& entry) {
  return {{"frame", {entry.frame.origin.x, entry.frame.origin.y, entry.frame.size.width, entry.frame.size.height}},
          {"screenSize", {entry.screenSize.width, entry.screenSize.height}},
          {"scale", entry.scale},
          {"lastSeen", Date::fromTimePoint(entry.lastSeen).iso8601WithMicroseconds()}};
}

// `count` numbers, or none.
std::optional<std::vector<double>> numbers(const Json& entry, std::string_view key, std::size_t count) {
  // The exact count lets decodeEntry index the result without further checks. A frame of three or
  // five numbers gives none, and so does one with a null among its four.
  const auto found = entry.find(key);
  if (found == entry.end() || !found->is_array() || found->size() != count) return std::nullopt;
  std::vector<double> values;
  for (const Json& value : *found) {
    if (!value.is_number()) return std::nullopt;
    values.push_back(value.get<double>());
  }
  return values;
}

std::optional<Entry> decodeEntry(const Json& coded) {
  if (!coded.is_object()) return std::nullopt;
  const std::optional<std::vector<double>> frame = numbers(coded, "frame", 4);
  const std::optional<std::vector<double>> screenSize = numbers(coded, "screenSize", 2);
  const auto scale = coded.find("scale");
  const auto lastSeen = coded.find("lastSeen");
  // These checks come before any get, which would throw on a wrong type where this function
  // promises nullopt. Each comparison with end precedes the use of that iterator, as an end
  // iterator must not be dereferenced.
  if (!frame || !screenSize || scale == coded.end() || !scale->is_number() || lastSeen == coded.end() ||
      !lastSeen->is_string()) {
    return std::nullopt;
  }
  const std::optional<Date> seen = Date::parseIso8601(lastSeen->get<std::string>());
  if (!seen) return std::nullopt;
  const std::vector<double>& f = *frame;
  return Entry{{{f[0], f[1]}, {f[2], f[3]}}, {(*screenSize)[0], (*screenSize)[1]}, scale->get<double>(),
               seen->timePoint()};
}

}  // namespace

Json QuickTerminalRestorableState::encode() const {
  Json internal = Json::object();
  // The key is left out, not written as null: decode takes an absent key as no focus but refuses a
  // value that is not a string.
  if (focusedSurface) internal["focusedSurface"] = *focusedSurface;
  internal["surfaceTree"] = surfaceTree;
  // Made an object before the loop so that an empty cache is still written as an empty object;
  // decode would refuse a null here.
  Json& entries = internal["screenStateEntries"] = Json::object();
  for (const auto& [display, entry] : screenStateEntries) entries[display.string()] = encodeEntry(entry);
  return {{"internalState", std::move(internal)}};
}

std::optional<QuickTerminalRestorableState> QuickTerminalRestorableState::decode(const Json& coded) {
  if (!coded.is_object()) return std::nullopt;
  const auto internal = coded.find("internalState");
  if (internal == coded.end() || !internal->is_object()) return std::nullopt;
  QuickTerminalRestorableState state;
  if (const auto focused = internal->find("focusedSurface"); focused != internal->end()) {
    if (!focused->is_string()) return std::nullopt;
    state.focusedSurface = focused->get<std::string>();
  }
  const auto tree = internal->find("surfaceTree");
  if (tree == internal->end() || !isSessionSurfaceTree(*tree)) return std::nullopt;
  state.surfaceTree = *tree;
  const auto entries = internal->find("screenStateEntries");
  if (entries == internal->end() || !entries->is_object()) return std::nullopt;
  // One bad key or entry discards the whole state, not just that display. Should two keys parse to
  // the same UUID, emplace keeps the first.
  for (const auto& [key, coded_entry] : entries->items()) {
    const std::optional<UUID> display = UUID::fromString(key);
    std::optional<Entry> entry = decodeEntry(coded_entry);
    if (!display || !entry) return std::nullopt;
    state.screenStateEntries.emplace(*display, *entry);
  }
  return state;
}

bool QuickTerminalRestorableState::hasPanes() const {
  // A default state's tree is null, and looking up a missing key in a const JSON object is
  // undefined, so both are ruled out before "root" is read.
  return surfaceTree.is_object() && surfaceTree.contains("root") && !surfaceTree["root"].is_null();
}

void encodeTerminalRestorable(const QuickTerminalRestorableState& state, Json& coder) {
  coder["version"] = restorable_version;
  // `written` refers into `coder`, so the text logged is the state just stored there.
  const Json& written = coder["state"] = state.encode();
  restorable_log.debug("saved terminal state: {}", written.dump());
}

std::optional<QuickTerminalRestorableState> decodeTerminalRestorable(const Json& coder) {
  const auto version = coder.is_object() ? coder.find("version") : coder.end();
  // A coder that is no object or has no version counts as nothing saved, which is logged at debug
  // level and not as an error.
  if (!coder.is_object() || version == coder.end()) {
    restorable_log.debug("no saved {} to restore", restorable_name);
    return std::nullopt;
  }
  // A version that is not an integer, such as the text "1" or the number 1.0, becomes 0 and is
  // refused below with got=0.
  const long got = version->is_number_integer() ? version->get<long>() : 0;
  if (got < restorable_version) {
    restorable_log.error("error restoring terminal ({}): version not supported: expected={}, got={}",
                          restorable_name, restorable_version, got);
    return std::nullopt;
  }
  const auto state = coder.find("state");
  // A missing state ends like one that does not decode: nullopt and a single error line.
  std::optional<QuickTerminalRestorableState> decoded =
      state != coder.end() ? QuickTerminalRestorableState::decode(*state) : std::nullopt;
  if (!decoded) restorable_log.error("error restoring terminal ({}): decode failed", restorable_name);
  return decoded;
}

}  // namespace vorlix
