#pragma once

// Decoding an enumeration coded as its raw value: the JSON must be a string
// that names a case exactly, else the decoder's type-mismatch error.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorlix {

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
