/*
 * Parses argument text under a lock and keeps the latest result for reuse.
 */
#include "agent/model/AgentToolCallDecodedInputCache.h"

#include <nlohmann/json.hpp>

namespace vorlix {

std::shared_ptr<const nlohmann::json> AgentToolCallDecodedInputCache::value(std::string_view inputJSON) {
  const std::lock_guard guard(lock_);
  if (last_json_ && last_value_ && *last_json_ == inputJSON) return last_value_;
  ++parses_;
  // With exceptions turned off, bad text yields a discarded value, which is not an object and so
  // becomes an empty one below.
  nlohmann::json parsed = nlohmann::json::parse(inputJSON, nullptr, false);
  if (!parsed.is_object()) parsed = nlohmann::json::object();
  last_json_ = std::string(inputJSON);
  last_value_ = std::make_shared<const nlohmann::json>(std::move(parsed));
  return last_value_;
}

std::size_t AgentToolCallDecodedInputCache::parseCount() const {
  const std::lock_guard guard(lock_);
  return parses_;
}

}  // namespace vorlix
