#pragma once

// A JSON value of any kind, kept as a plain value: null (an empty value),
// bool, std::int64_t, double, std::string, AnyCodable::List or
// AnyCodable::Dictionary, whose elements are plain values too. Anything else
// is written as null.

#include <any>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlix {

struct AnyCodable {
  using List = std::vector<std::any>;
  using Dictionary = std::map<std::string, std::any>;

  std::any value;
};

void to_json(nlohmann::json& json, const AnyCodable& codable);
// Never fails: a value of no known kind reads as null.
void from_json(const nlohmann::json& json, AnyCodable& codable);

}  // namespace vorlix
