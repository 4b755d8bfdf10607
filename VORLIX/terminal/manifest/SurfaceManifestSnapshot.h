#pragma once

// What one pane reports about itself: its values by key with where each
// came from and when it was written, and its attention state. Values of
// "status" and "progress" older than 300 seconds are stale: the readers
// that take `now` treat them as absent, though they stay in the snapshot.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/AgentJSONValue.h"
#include "base/Date.h"
#include "base/UUID.h"

namespace vorlix {

enum class SurfaceManifestSource { explicit_, derived };
std::string_view rawValue(SurfaceManifestSource source);
std::optional<SurfaceManifestSource> surfaceManifestSource(std::string_view raw);

// Who changed a pane's attention: an agent or the person at the keyboard.
enum class SurfaceAttentionActor { agent, operator_ };
std::string_view rawValue(SurfaceAttentionActor actor);

struct SurfaceAttention {
  // A flag is raised exactly when there is a reason.
  std::optional<std::string> flagReason = {};
  std::optional<Date> flagRaisedAt = {};
  // The pane the flag was raised from, when its writer named one.
  std::optional<UUID> flagCallerSurfaceId = {};
  SurfaceAttentionActor flagRaisedBy = SurfaceAttentionActor::agent;
  // Routine signals of the pane are held back: a parent agent owns them.
  bool suppressed = false;

  friend bool operator==(const SurfaceAttention&, const SurfaceAttention&) = default;
};

struct SurfaceManifestSnapshot {
  static constexpr double freshnessSeconds = 300;

  UUID surfaceId;
  std::map<std::string, AgentJSONValue, std::less<>> values = {};
  std::map<std::string, SurfaceManifestSource, std::less<>> sources = {};
  std::map<std::string, Date, std::less<>> writtenAt = {};
  SurfaceAttention attention = {};

  // The key's value when it is a string.
  std::optional<std::string> stringValue(std::string_view key) const;
  std::optional<std::string> title() const { return stringValue("title"); }
  std::optional<std::string> role() const { return stringValue("role"); }
  std::optional<std::string> model() const { return stringValue("model"); }
  std::optional<std::string> agent() const { return stringValue("agent"); }
  std::optional<std::string> task() const { return stringValue("task"); }
  std::optional<std::string> description() const { return stringValue("description"); }

  std::optional<std::string> status(Date now) const;
  std::optional<double> progress(Date now) const;
  // What the status pill shows: the fresh status, else a non-empty
  // "activity" (derived: true).
  std::optional<std::pair<std::string, bool>> displayStatus(Date now) const;
  // Whether the sidebar has anything to show: a flag, an identity, status
  // or task (stale or not), a fresh progress or a description.
  bool hasContent(Date now) const;

  // The form tools read: "surface_id", "metadata", with `includeSources`
  // "metadata_sources", "flag" while one is raised, "suppressed" while so.
  nlohmann::json jsonObject(bool includeSources) const;

  friend bool operator==(const SurfaceManifestSnapshot&, const SurfaceManifestSnapshot&) = default;

 private:
  bool isFresh(std::string_view key, Date now) const;
};

}  // namespace vorlix
