#pragma once

// A prompt waiting in a chat's queue until the running reply ends.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/UUID.h"

namespace vorlix {

struct QueuedPrompt {
  UUID id;
  std::string text;
  // The pair-work author who queued it.
  std::optional<std::string> author = std::nullopt;
  std::optional<std::vector<std::string>> imagePaths = std::nullopt;
  std::optional<std::vector<std::string>> filePaths = std::nullopt;

  friend bool operator==(const QueuedPrompt&, const QueuedPrompt&) = default;
};

void to_json(nlohmann::json& json, const QueuedPrompt& prompt);
void from_json(const nlohmann::json& json, QueuedPrompt& prompt);

}  // namespace vorlix
