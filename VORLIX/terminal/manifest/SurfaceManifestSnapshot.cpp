/*
 * Answers questions about one pane's snapshot and writes it out as JSON. Reads of "status" and
 * "progress" first pass through isFresh with the caller's time, so the same snapshot can answer
 * differently later without being changed. displayStatus and hasContent build on those reads,
 * while jsonObject ignores age and writes each stored value.
 */
#include "terminal/manifest/SurfaceManifestSnapshot.h"

#include <array>

namespace vorlix {

std::string_view rawValue(SurfaceManifestSource source) {
  return source == SurfaceManifestSource::explicit_ ? "explicit" : "derived";
}

// The match is exact, case included; other text gives nothing rather than a default.
std::optional<SurfaceManifestSource> surfaceManifestSource(std::string_view raw) {
  if (raw == "explicit") return SurfaceManifestSource::explicit_;
  if (raw == "derived") return SurfaceManifestSource::derived;
  return std::nullopt;
}

std::string_view rawValue(SurfaceAttentionActor actor) {
  return actor == SurfaceAttentionActor::agent ? "agent" : "operator";
}

std::optional<std::string> SurfaceManifestSnapshot::stringValue(std::string_view key) const {
  const auto found = values.find(key);
  if (found == values.end()) return std::nullopt;
  const std::string* text = found->second.stringValue();
  return text != nullptr ? std::optional(*text) : std::nullopt;
}

bool SurfaceManifestSnapshot::isFresh(std::string_view key, Date now) const {
  const auto written = writtenAt.find(key);
  // A value with no recorded time never goes stale.
  if (written == writtenAt.end()) return true;
  // A NaN age compares false: stale.
  return now.secondsSince1970() - written->second.secondsSince1970() <= freshnessSeconds;
}

std::optional<std::string> SurfaceManifestSnapshot::status(Date now) const {
  return isFresh("status", now) ? stringValue("status") : std::nullopt;
}

std::optional<double> SurfaceManifestSnapshot::progress(Date now) const {
  const auto found = values.find("progress");
  if (found == values.end() || !isFresh("progress", now)) return std::nullopt;
  return found->second.numberValue();
}

std::optional<std::pair<std::string, bool>> SurfaceManifestSnapshot::displayStatus(Date now) const {
  // A fresh status wins even when it is empty. A stale, absent or non-string one falls through to
  // "activity", which has no age limit.
  if (std::optional<std::string> text = status(now)) return std::pair(std::move(*text), false);
  std::optional<std::string> activity = stringValue("activity");
  if (activity && !activity->empty()) return std::pair(std::move(*activity), true);
  return std::nullopt;
}

bool SurfaceManifestSnapshot::hasContent(Date now) const {
  static constexpr std::array<std::string_view, 5> identity = {"model", "agent", "role", "status", "task"};
  if (attention.flagReason) return true;
  // Presence alone counts here, whatever the value's type or age; "title" is not among these keys.
  if (std::ranges::any_of(identity, [this](std::string_view key) { return values.contains(key); })) return true;
  // A description must be a string to count, but may be empty.
  return progress(now).has_value() || description().has_value();
}

nlohmann::json SurfaceManifestSnapshot::jsonObject(bool includeSources) const {
  // Starts as an object so that a pane without values gives {} instead of null.
  nlohmann::json metadata = nlohmann::json::object();
  for (const auto& [key, value] : values) metadata[key] = value.toJson();
  nlohmann::json object = {{"surface_id", surfaceId.string()}, {"metadata", std::move(metadata)}};
  if (includeSources) {
    nlohmann::json provenance = nlohmann::json::object();
    for (const auto& [key, source] : sources) provenance[key] = rawValue(source);
    object["metadata_sources"] = std::move(provenance);
  }
  if (attention.flagReason) {
    // The reason and who raised it are always written; the time and the calling pane only when
    // known, so readers must expect them to be missing.
    nlohmann::json flag = {{"reason", *attention.flagReason}, {"by", rawValue(attention.flagRaisedBy)}};
    if (attention.flagRaisedAt) flag["raised_at"] = attention.flagRaisedAt->iso8601();
    if (attention.flagCallerSurfaceId) flag["caller_surface_id"] = attention.flagCallerSurfaceId->string();
    object["flag"] = std::move(flag);
  }
  if (attention.suppressed) object["suppressed"] = true;
  return object;
}

}  // namespace vorlix
