#pragma once

// Whether a request message is the compacted summary of a chat's earlier
// turns: a user message whose text begins with the preamble the manager
// writes. Callers that trim a request keep it until last.

#include <string_view>

#include <nlohmann/json.hpp>

namespace vorlix {

inline constexpr std::string_view compactionPreamblePrefix = "Earlier conversation, compacted:";

inline bool isCompactionPreamble(const nlohmann::json& message) {
  if (!message.is_object()) return false;
  const auto role = message.find("role");
  const auto content = message.find("content");
  if (role == message.end() || content == message.end()) return false;
  if (!role->is_string() || !content->is_string()) return false;
  return role->get_ref<const std::string&>() == "user" &&
         content->get_ref<const std::string&>().starts_with(compactionPreamblePrefix);
}

}  // namespace vorlix
