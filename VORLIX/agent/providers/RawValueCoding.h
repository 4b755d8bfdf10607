#pragma once

// Enumerations coded as their raw values: the case a text names, and
// decoding, where the JSON must be a string that names a case exactly, else
// the decoder's type-mismatch error.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorlix {

// The case whose raw value, in case order, is `raw`.
template <class Enumeration, std::size_t count>
std::optional<Enumeration> caseNamed(const std::array<std::string_view, count>& rawValues, std::string_view raw) {
  for (std::size_t index = 0; index < count; ++index) {
    if (rawValues[index] == raw) return Enumeration(static_cast<typename Enumeration::Case>(index));
  }
  return std::nullopt;
}

template <class Enumeration>
Enumeration decodeRawValue(const nlohmann::json& json, std::string_view what) {
  if (!json.is_string()) {
    throw nlohmann::json::type_error::create(302, std::string("type must be string, but is ") + json.type_name(),
                                             &json);
  }
  const auto& text = json.get_ref<const std::string&>();
  const auto found = Enumeration::fromRaw(text);
  if (!found) {
    throw nlohmann::json::type_error::create(302, "no " + std::string(what) + " is named \"" + text + "\"", &json);
  }
  return *found;
}

}  // namespace vorlix
