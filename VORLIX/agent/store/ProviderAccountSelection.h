#pragma once

// A project's choice of stored account per model provider: the provider's
// raw value to the number of one of its stored accounts. Coded as
// {"byProvider": {...}}.

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

struct ProviderAccountSelection {
  std::map<std::string, std::int64_t> byProvider;

  friend bool operator==(const ProviderAccountSelection&, const ProviderAccountSelection&) = default;
};

void to_json(nlohmann::json& json, const ProviderAccountSelection& selection);
void from_json(const nlohmann::json& json, ProviderAccountSelection& selection);

}  // namespace vorlix
