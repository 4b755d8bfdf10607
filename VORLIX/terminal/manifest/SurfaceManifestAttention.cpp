// The attention operations of the manifest store: flags, suppression, the
// counts over all panes and the announcement of values gone stale.

#include <algorithm>
#include <limits>
#include <string>

#include "base/MainThread.h"
#include "base/UserCharacters.h"
#include "terminal/manifest/SurfaceAttentionActions.h"
#include "terminal/manifest/SurfaceManifestKeys.h"
#include "terminal/manifest/SurfaceManifestStore.h"

namespace vorlix {
namespace {

// Counted in the characters that userCharacters finds, not in bytes.
constexpr std::size_t max_reason_characters = 256;
// Watched in this order.
constexpr std::string_view decaying_keys[] = {"status", "progress"};

// One line: each line feed and each carriage return a blank, trimmed, cut
// to 256 characters.
std::string cleanedReason(std::string_view reason) {
  // Line breaks are replaced before the trimming, so those at either end vanish with the blanks. A
  // carriage return and line feed inside the text become two blanks: "review\r\nplease" gives
  // "review  please".
  std::string line(reason);
  std::ranges::replace(line, '\n', ' ');
  std::ranges::replace(line, '\r', ' ');
  line = SurfaceManifestKeys::normalize(line, false);
  // The pieces are views into the line, so it must stay unchanged until the cut is made.
  const std::vector<std::string_view> characters = userCharacters(line);
  if (characters.size() <= max_reason_characters) return line;
  const std::string_view& last = characters[max_reason_characters - 1];
  // The cut falls after the last byte of the 256th character, so none is split. With 300 two-byte
  // letters that character starts at byte 510 and ends at 512, and 512 bytes are kept.
  return line.substr(0, static_cast<std::size_t>(last.data() + last.size() - line.data()));
}

AgentJSONValue actorValue(SurfaceAttentionActor actor) { return AgentJSONValue::string(std::string(rawValue(actor))); }

}  // namespace

// Replaces reason, time, caller and actor together, also when the pane is flagged already. The
// order matters: the snapshot is set before the counts, which are read back from the snapshots,
// and before the notice, which takes the pane's name and role from the store.
std::expected<void, SurfaceManifestError> SurfaceManifestStore::raiseFlag(const UUID& pane, std::string_view reason,
                                                                          SurfaceAttentionActor by,
                                                                          std::optional<UUID> caller) {
  assertMainThread("SurfaceManifestStore::raiseFlag");
  std::string cleaned = cleanedReason(reason);
  // Refused before the manifest is asked for, so a blank reason leaves no manifest behind for an
  // unknown pane.
  if (cleaned.empty()) return std::unexpected(SurfaceManifestError{"empty_reason", "a flag needs a one-line reason"});
  const std::shared_ptr<SurfaceManifest> held = manifest(pane);
  const SurfaceManifestSnapshot& current = held->snapshot.get();
  // Read before the new snapshot is set; afterwards the pane would look flagged in any case and no
  // first notice would go out.
  const bool wasFlagged = current.attention.flagReason.has_value();
  SurfaceManifestSnapshot next = current;
  next.attention.flagReason = cleaned;
  next.attention.flagRaisedAt = Date::fromTimePoint(MainQueue::shared().wallNow());
  next.attention.flagCallerSurfaceId = caller;
  next.attention.flagRaisedBy = by;
  // The time is part of the comparison, so only the same flag raised again at the same clock
  // reading ends here, without a snapshot, count or record.
  if (next == current) return {};
  held->snapshot.set(std::move(next));
  recountAttention();
  TerminalEventLog::shared().record(
      "flag.raised", eventRefs(pane),
      TerminalEventLog::Payload{{"reason", AgentJSONValue::string(cleaned)},
                                {"by", actorValue(by)},
                                {"caller_surface_id", caller ? AgentJSONValue::string(caller->string())
                                                             : AgentJSONValue::null()}});
  // A flag raised over a standing one is recorded but not noticed; the throttle of one minute
  // applies on top of this.
  if (!wasFlagged) SurfaceAttentionActions::shared().postFlagNotice(*this, pane, cleaned);
  return {};
}

void SurfaceManifestStore::clearFlag(const UUID& pane, SurfaceAttentionActor by) {
  assertMainThread("SurfaceManifestStore::clearFlag");
  // Looks the manifest up without making one, so lowering a flag on an unknown pane leaves the
  // store as it was. A pane without a flag returns too, and neither case is counted or recorded.
  const std::shared_ptr<SurfaceManifest> held = existingManifest(pane);
  if (!held || !held->snapshot.get().attention.flagReason) return;
  SurfaceManifestSnapshot next = held->snapshot.get();
  next.attention.flagReason.reset();
  next.attention.flagRaisedAt.reset();
  next.attention.flagCallerSurfaceId.reset();
  held->snapshot.set(std::move(next));
  recountAttention();
  TerminalEventLog::shared().record("flag.lowered", eventRefs(pane), TerminalEventLog::Payload{{"by", actorValue(by)}});
}

void SurfaceManifestStore::dismissFlag(const UUID& pane) { clearFlag(pane, SurfaceAttentionActor::operator_); }

// Suppression is a mark beside the flag: it neither lowers a flag nor stops one from being raised.
// Setting the value the pane already has changes nothing and records nothing.
void SurfaceManifestStore::setSuppressed(const UUID& pane, bool suppressed, SurfaceAttentionActor by) {
  assertMainThread("SurfaceManifestStore::setSuppressed");
  const std::shared_ptr<SurfaceManifest> held = manifest(pane);
  if (held->snapshot.get().attention.suppressed == suppressed) return;
  SurfaceManifestSnapshot next = held->snapshot.get();
  next.attention.suppressed = suppressed;
  held->snapshot.set(std::move(next));
  recountAttention();
  TerminalEventLog::shared().record(suppressed ? "flag.suppressed" : "flag.unsuppressed", eventRefs(pane),
                                    TerminalEventLog::Payload{{"by", actorValue(by)}});
}

// Gives the flagged panes only, oldest flag first, each with a copy of its attention.
std::vector<SurfaceManifestStore::FlaggedPane> SurfaceManifestStore::snapshots() const {
  std::vector<FlaggedPane> flagged;
  for (const auto& [pane, held] : manifests_) {
    const SurfaceAttention& attention = held->snapshot.get().attention;
    if (attention.flagReason) flagged.push_back({pane, attention});
  }
  // A pane without a time was flagged in the distant past.
  constexpr Date distant_past = Date::fromSecondsSince1970(std::numeric_limits<double>::lowest());
  // Panes flagged at the same time are ordered by their id's text, which keeps the list the same
  // from call to call.
  const auto key = [&](const FlaggedPane& entry) {
    return std::pair(entry.attention.flagRaisedAt.value_or(distant_past), entry.surfaceId.string());
  };
  std::ranges::sort(flagged, [&](const FlaggedPane& a, const FlaggedPane& b) { return key(a) < key(b); });
  return flagged;
}

// Counts every manifest anew instead of adjusting the old numbers, so it has to run after a change
// is in place. The revision rises even when both counts stay: a second raise on one flagged pane
// leaves the count at 1 and takes the revision from 1 to 2.
void SurfaceManifestStore::recountAttention() {
  std::int64_t flagged = 0;
  std::int64_t suppressed = 0;
  for (const auto& [pane, held] : manifests_) {
    const SurfaceAttention& attention = held->snapshot.get().attention;
    flagged += attention.flagReason ? 1 : 0;
    suppressed += attention.suppressed ? 1 : 0;
  }
  flaggedCount.set(flagged);
  suppressedCount.set(suppressed);
  attentionRevision.set(attentionRevision.get() + 1);
}

// Announces each stale write once. What was announced is kept by pane and key with the write's
// time, so a later write of the same key, having another time, is announced again when it grows
// old.
void SurfaceManifestStore::decayTick(Date now) {
  assertMainThread("SurfaceManifestStore::decayTick");
  // Marks of panes that have left the store are dropped here, which keeps the map from growing
  // with closed panes.
  std::erase_if(announced_expiry_, [this](const auto& entry) { return !manifests_.contains(entry.first); });
  for (const auto& [pane, held] : manifests_) {
    const SurfaceManifestSnapshot& snapshot = held->snapshot.get();
    bool announce = false;
    for (const std::string_view key : decaying_keys) {
      const auto written = snapshot.writtenAt.find(key);
      // A key needs both a value and a write time to go stale.
      if (!snapshot.values.contains(key) || written == snapshot.writtenAt.end()) continue;
      // A value exactly at the freshness limit still counts as fresh.
      if (!(now.secondsSince1970() - written->second.secondsSince1970() > SurfaceManifestSnapshot::freshnessSeconds)) {
        continue;
      }
      auto& announced = announced_expiry_[pane];
      const auto marked = announced.find(key);
      if (marked != announced.end() && marked->second == written->second) continue;
      announced.insert_or_assign(std::string(key), written->second);
      announce = true;
    }
    // One signal for the pane, even when status and progress went stale at the same tick.
    if (announce) held->changed.emit();
  }
}

}  // namespace vorlix
