#pragma once

// Defaults values to and from the JSON of the defaults file.

#include <cstdint>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "base/DefaultsValue.h"

namespace vorlix {

nlohmann::json toJson(const DefaultsValue& value);
// Nothing for null, which is no value; null members of arrays and
// dictionaries are left out.
std::optional<DefaultsValue> fromJson(const nlohmann::json& json);

// A JSON number as a signed integer where it is one that fits, else as a
// double; `json` must be a number.
std::variant<std::int64_t, double> jsonNumber(const nlohmann::json& json);

}  // namespace vorlix
