/*
 * Converts JSON to nested plain values and back by recursion: decoded builds std::any trees and
 * encoded walks them. The two hooks at the end are what nlohmann finds by argument-dependent
 * lookup, so constructing a json from an AnyCodable, or calling get for one, runs through them.
 */
#include "base/AnyCodable.h"

#include <cstdint>
#include <variant>

#include "base/DefaultsJson.h"

namespace vorlix {

namespace {

nlohmann::json encoded(const std::any& value) {
  // any_cast matches the exact type, with no conversion: an int needs its own test beside
  // std::int64_t, and a float or a string literal falls through to null.
  if (const auto* flag = std::any_cast<bool>(&value)) return *flag;
  if (const auto* integer = std::any_cast<std::int64_t>(&value)) return *integer;
  if (const auto* small = std::any_cast<int>(&value)) return *small;
  if (const auto* number = std::any_cast<double>(&value)) return *number;
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  if (const auto* list = std::any_cast<AnyCodable::List>(&value)) {
    nlohmann::json array = nlohmann::json::array();
    for (const std::any& element : *list) array.push_back(encoded(element));
    return array;
  }
  if (const auto* dictionary = std::any_cast<AnyCodable::Dictionary>(&value)) {
    // Starts as an object, not null, so that an empty dictionary is written as {}; the list above
    // starts as an array for the same reason.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, element] : *dictionary) object[key] = encoded(element);
    return object;
  }
  return nullptr;
}

std::any decoded(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::boolean:
      return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      // Wraps whichever number type jsonNumber chose, so the caller finds that type itself in the
      // std::any and not the variant.
      return std::visit([](auto number) { return std::any(number); }, jsonNumber(json));
    case nlohmann::json::value_t::string:
      return json.get<std::string>();
    case nlohmann::json::value_t::array: {
      AnyCodable::List list;
      for (const nlohmann::json& element : json) list.push_back(decoded(element));
      return list;
    }
    case nlohmann::json::value_t::object: {
      AnyCodable::Dictionary dictionary;
      for (const auto& [key, element] : json.items()) dictionary.emplace(key, decoded(element));
      return dictionary;
    }
    default:
      return {};
  }
}

}  // namespace

void to_json(nlohmann::json& json, const AnyCodable& codable) { json = encoded(codable.value); }

void from_json(const nlohmann::json& json, AnyCodable& codable) { codable.value = decoded(json); }

}  // namespace vorlix
