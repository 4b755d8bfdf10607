/*
 * Holds one shared manifest per pane in a map and changes a pane's values by copying its snapshot,
 * editing the copy and setting it back, so observers see a whole batch as one change. A write runs
 * from validation through a size check on the merged values to the publication, and only then to
 * the event log; clearing follows the same order of copy, edit, publish and record. Lookups create
 * nothing, while a write whose entries all pass validation creates the manifest. A repeating timer
 * on the main queue drives the staleness check.
 */
#include "terminal/manifest/SurfaceManifestStore.h"

#include <cmath>

#include <fmt/format.h>

#include "base/MainQueue.h"
#include "base/MainThread.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/manifest/FindSurfaceByID.h"
#include "terminal/manifest/SurfaceAttentionActions.h"
#include "terminal/manifest/SurfaceManifestKeys.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

constexpr std::string_view metadata_changed = "metadata.changed";

// A derived value never replaces one an outside writer set.
bool isSkipped(const SurfaceManifestSnapshot& snapshot, std::string_view key, SurfaceManifestSource source) {
  // An explicit write passes at once. A derived one is held back only where the key's recorded
  // source is explicit, so a key with no recorded source may take a derived value.
  if (source != SurfaceManifestSource::derived) return false;
  const auto current = snapshot.sources.find(key);
  return current != snapshot.sources.end() && current->second == SurfaceManifestSource::explicit_;
}

SurfaceManifestError derivedKeyNotWritable(std::string_view key) {
  return {"derived_key_not_writable",
          fmt::format("`{}` is derived by VORLIX from the pane itself and can't be written from outside", key)};
}

// The key must be present in the values, because erasing the end iterator is undefined. The source
// and time maps are checked first, so a key missing there is tolerated.
void removeKey(SurfaceManifestSnapshot& snapshot, std::string_view key) {
  snapshot.values.erase(snapshot.values.find(key));
  if (const auto source = snapshot.sources.find(key); source != snapshot.sources.end()) snapshot.sources.erase(source);
  if (const auto time = snapshot.writtenAt.find(key); time != snapshot.writtenAt.end()) snapshot.writtenAt.erase(time);
}

}  // namespace

SurfaceManifestStore::SurfaceManifestStore() : decay_queue_(MainQueue::shared()) {
  // The callback captures this and reads the clock when it fires, so each tick is judged at its
  // own time.
  decay_timer_ = decay_queue_.startTimer(decayInterval, true,
                                         [this] { decayTick(Date::fromTimePoint(decay_queue_.wallNow())); });
}

// Without the cancel, a later tick would call into a destroyed store.
SurfaceManifestStore::~SurfaceManifestStore() { decay_queue_.cancel(decay_timer_); }

SurfaceManifestStore& SurfaceManifestStore::shared() {
  // The instance is allocated once and never deleted, so its destructor does not run at exit, when
  // other statics may already be gone.
  static SurfaceManifestStore& store = *new SurfaceManifestStore();
  return store;
}

std::shared_ptr<SurfaceManifest> SurfaceManifestStore::manifest(const UUID& pane) {
  // Indexing inserts a null pointer for an unknown pane; it is filled before anything can read it.
  std::shared_ptr<SurfaceManifest>& held = manifests_[pane];
  if (!held) held = std::make_shared<SurfaceManifest>(pane);
  return held;
}

std::shared_ptr<SurfaceManifest> SurfaceManifestStore::existingManifest(const UUID& pane) const {
  const auto found = manifests_.find(pane);
  return found != manifests_.end() ? found->second : nullptr;
}

std::optional<SurfaceManifestSnapshot> SurfaceManifestStore::snapshot(const UUID& pane) const {
  const std::shared_ptr<SurfaceManifest> held = existingManifest(pane);
  return held ? std::optional(held->snapshot.get()) : std::nullopt;
}

std::expected<void, SurfaceManifestError> SurfaceManifestStore::write(const UUID& pane,
                                                                      const std::vector<Entry>& entries,
                                                                      SurfaceManifestSource source, bool logEvents) {
  assertMainThread("SurfaceManifestStore::write");
  if (entries.empty()) return {};
  std::vector<Entry> kept;
  kept.reserve(entries.size());
  for (const auto& [key, value] : entries) {
    // Entries are judged in order and the first refusal ends the call. Up to here only the local
    // list has changed, so there is nothing to undo.
    if (source == SurfaceManifestSource::explicit_ && SurfaceManifestKeys::isDerived(key)) {
      return std::unexpected(derivedKeyNotWritable(key));
    }
    // The value that validation returns is what gets stored, and it may differ from the one given:
    // a title of " Build\n" is kept as "Build", and a progress of 40 as 0.4.
    std::expected<AgentJSONValue, SurfaceManifestError> valid = SurfaceManifestKeys::validate(key, value);
    if (!valid) return std::unexpected(std::move(valid.error()));
    kept.emplace_back(key, std::move(*valid));
  }

  // Created only once every entry has passed. A batch refused below for its size therefore leaves
  // an empty manifest behind.
  const std::shared_ptr<SurfaceManifest> held = manifest(pane);
  // This refers to the live snapshot, so it must not be relied on after the new one is set.
  const SurfaceManifestSnapshot& current = held->snapshot.get();
  const Date now = Date::fromTimePoint(MainQueue::shared().wallNow());

  Values merged = current.values;
  for (const auto& [key, value] : kept) {
    if (!isSkipped(current, key, source)) merged.insert_or_assign(key, value);
  }
  // The cap itself is allowed: 65,536 bytes pass and 65,537 are refused. Measuring the merged copy
  // counts a replaced key once, with its new value.
  if (const std::optional<std::size_t> size = payloadSize(merged); size && *size > SurfaceManifestKeys::maxPayloadBytes) {
    return std::unexpected(SurfaceManifestError::payloadTooLarge(*size));
  }

  SurfaceManifestSnapshot next = current;
  std::vector<Entry> changes;
  for (auto& [key, value] : kept) {
    if (isSkipped(next, key, source)) continue;
    const auto old = next.values.find(key);
    // The comparison is with the working copy, which already holds the batch's earlier entries.
    // Writing k as a, ok, ok records a and ok, not the second ok. The value is copied here because
    // the next step moves it away.
    if (old == next.values.end() || !(old->second == value)) changes.emplace_back(key, value);
    next.values.insert_or_assign(key, std::move(value));
    next.sources.insert_or_assign(key, source);
    // The time is renewed even for an equal value, so a repeated report counts as fresh and is
    // published, though not recorded.
    next.writtenAt.insert_or_assign(key, now);
  }
  // Reached when every entry was skipped, or when values, sources and times all came out the same.
  if (next == current) return {};
  held->snapshot.set(std::move(next));
  if (!logEvents) return {};
  for (auto& [key, value] : changes) {
    if (key != SurfaceManifestKeys::progress) recordChange(pane, key, std::move(value), source);
  }
  return {};
}

void SurfaceManifestStore::clear(const UUID& pane, std::optional<std::string_view> key,
                                 SurfaceManifestSource source) {
  assertMainThread("SurfaceManifestStore::clear");
  const std::shared_ptr<SurfaceManifest> held = existingManifest(pane);
  if (!held) return;
  SurfaceManifestSnapshot next = held->snapshot.get();
  std::vector<std::string> removed;
  if (key) {
    if (next.values.contains(*key)) removed.emplace_back(*key);
  } else {
    for (const auto& [name, value] : next.values) {
      if (source == SurfaceManifestSource::explicit_ && SurfaceManifestKeys::isDerived(name)) continue;
      // Names are copied before anything is erased, since erasing inside this loop would
      // invalidate its iterator and the log still needs the names afterwards.
      removed.push_back(name);
    }
  }
  if (removed.empty()) return;
  for (const std::string& name : removed) removeKey(next, name);
  held->snapshot.set(std::move(next));
  for (const std::string& name : removed) recordChange(pane, name, AgentJSONValue::null(), source);
}

void SurfaceManifestStore::forget(const UUID& pane) {
  assertMainThread("SurfaceManifestStore::forget");
  // These two are dropped before the lookup, so they go even when the pane has no manifest.
  SurfaceAttentionActions::shared().lastNoticeAt.erase(pane);
  announced_expiry_.erase(pane);
  const auto found = manifests_.find(pane);
  if (found == manifests_.end()) return;
  // Copied out first, because the erase may destroy the manifest.
  const SurfaceAttention attention = found->second->snapshot.get().attention;
  manifests_.erase(found);
  // Only a flagged or suppressed pane contributes to the counts. The recount follows the erase so
  // that the pane is no longer among those counted.
  if (attention.flagReason || attention.suppressed) recountAttention();
}

TerminalEventRefs SurfaceManifestStore::eventRefs(const UUID& pane) const {
  const std::shared_ptr<SurfaceViewModel> view = findSurfaceByID(pane);
  const std::shared_ptr<BaseTerminalController> controller =
      view ? BaseTerminalController::controllerForView(*view) : nullptr;
  if (!controller) return {.tab = std::nullopt, .surface = pane};
  const std::shared_ptr<SurfaceViewModel> focused = controller->focusedSurface();
  return {.tab = focused ? std::optional(focused->id) : std::nullopt, .surface = pane};
}

std::optional<std::size_t> SurfaceManifestStore::payloadSize(const Values& values) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    // JSON has no form for infinity or NaN, so such a value yields no size.
    if (const std::optional<double> number = value.numberValue(); number && !std::isfinite(*number)) {
      return std::nullopt;
    }
    object[key] = value.toJson();
  }
  return compactJson(object).size();
}

void SurfaceManifestStore::recordChange(const UUID& pane, const std::string& key, AgentJSONValue value,
                                        SurfaceManifestSource source) {
  // A removal arrives here with a null value, which is how the log tells it from a write.
  TerminalEventLog::shared().record(metadata_changed, eventRefs(pane),
                                    TerminalEventLog::Payload{{"key", AgentJSONValue::string(key)},
                                                              {"value", std::move(value)},
                                                              {"source", AgentJSONValue::string(std::string(rawValue(source)))}});
}

}  // namespace vorlix
