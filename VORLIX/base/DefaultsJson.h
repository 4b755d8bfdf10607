#pragma once

// Defaults values to and from the JSON of the defaults file.

#include <optional>

#include <nlohmann/json.hpp>

#include "base/DefaultsValue.h"

namespace vorlix {

nlohmann::json toJson(const DefaultsValue& value);
// Nothing for null, which is no value; null members of arrays and
// dictionaries are left out.
std::optional<DefaultsValue> fromJson(const nlohmann::json& json);

}  // namespace vorlix
