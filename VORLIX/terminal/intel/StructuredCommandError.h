#pragma once

// One error found in a command's output: what kind of tool printed it, its
// message and, where the output names them, the file and line.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vorlix {

struct StructuredCommandError {
  std::string kind;
  std::string message;
  std::optional<std::string> file;
  std::optional<std::int64_t> line;

  friend bool operator==(const StructuredCommandError&, const StructuredCommandError&) = default;
};

// {"kind","message","file"?,"line"?}: the optional keys only when present.
void to_json(nlohmann::json& json, const StructuredCommandError& error);
// "kind" and "message" are required; throws nlohmann::json::exception
// otherwise.
void from_json(const nlohmann::json& json, StructuredCommandError& error);

}  // namespace vorlix
