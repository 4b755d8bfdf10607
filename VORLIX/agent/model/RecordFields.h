#pragma once

// Reading and writing the fields of the agent's stored records, for their
// to_json and from_json. Each key is its field's name. A required key that
// is missing or null fails with the decoder's key-not-found error, a value
// of the wrong JSON type with its type-mismatch error, both at the value's
// place in the document; an optional key that is missing or null reads as
// absent, and an absent optional writes no key. The library's own
// conversions are lax (a boolean reads as a number), so each type is
// checked here first. Included by the records' .cpp files only.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Date.h"
#include "base/JSONCoder.h"
#include "base/UUID.h"

namespace vorlix::record_fields {

using nlohmann::json;

[[noreturn]] inline void mismatch(const json& value, std::string_view expected) {
  throw json::type_error::create(302, "type must be " + std::string(expected) + ", but is " + value.type_name(),
                                 &value);
}

inline void requireObject(const json& value) {
  if (!value.is_object()) mismatch(value, "object");
}

template <class T>
struct Value {
  // Records, dates and enumerations that code themselves.
  static T read(const json& value) { return value.get<T>(); }
};

template <>
struct Value<std::string> {
  static std::string read(const json& value) {
    if (!value.is_string()) mismatch(value, "string");
    return value.get<std::string>();
  }
};

template <>
struct Value<bool> {
  static bool read(const json& value) {
    if (!value.is_boolean()) mismatch(value, "boolean");
    return value.get<bool>();
  }
};

template <>
struct Value<double> {
  static double read(const json& value) {
    if (!value.is_number()) mismatch(value, "number");
    return value.get<double>();
  }
};

// A whole number; one written with a point (2.0) still counts.
template <>
struct Value<std::int64_t> {
  static std::int64_t read(const json& value) {
    if (value.is_number_integer()) {
      if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        mismatch(value, "a 64-bit integer");
      }
      return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
      const double number = value.get<double>();
      if (std::trunc(number) == number && std::abs(number) < 9.2e18) return static_cast<std::int64_t>(number);
    }
    mismatch(value, "integer");
  }
};

template <>
struct Value<UUID> {
  static UUID read(const json& value) {
    const std::optional<UUID> id = UUID::fromString(Value<std::string>::read(value));
    if (!id) throw json::type_error::create(302, "not a UUID: " + value.dump(), &value);
    return *id;
  }
};

template <class T>
struct Value<std::vector<T>> {
  static std::vector<T> read(const json& value) {
    if (!value.is_array()) mismatch(value, "array");
    std::vector<T> list;
    list.reserve(value.size());
    for (const json& element : value) list.push_back(Value<T>::read(element));
    return list;
  }
};

template <class T>
struct Value<std::set<T>> {
  static std::set<T> read(const json& value) {
    if (!value.is_array()) mismatch(value, "array");
    std::set<T> set;
    for (const json& element : value) set.insert(Value<T>::read(element));
    return set;
  }
};

// An object read as a map from its keys to values.
template <class T>
struct Value<std::map<std::string, T>> {
  static std::map<std::string, T> read(const json& value) {
    if (!value.is_object()) mismatch(value, "object");
    std::map<std::string, T> map;
    for (const auto& [key, element] : value.items()) map.emplace(key, Value<T>::read(element));
    return map;
  }
};

template <class T>
T required(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) {
    throw json::out_of_range::create(403, "key '" + std::string(key) + "' not found", &object);
  }
  return Value<T>::read(*found);
}

template <class T>
std::optional<T> optional(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return Value<T>::read(*found);
}

// Missing or null reads as `fallback`.
template <class T>
T orDefault(const json& object, const char* key, T fallback) {
  return optional<T>(object, key).value_or(std::move(fallback));
}

// For the derived values, which never fail: the member's text, or absent
// when `object` is no object or the member no string.
inline std::optional<std::string> stringMember(const json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// The object a stored JSON text parses to; absent for any other text.
inline std::optional<json> parsedObject(std::string_view text) {
  json parsed = json::parse(text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

inline json written(const UUID& id) { return id.string(); }

template <class T>
json written(const T& value);

template <class T>
json written(const std::set<T>& set) {
  json array = json::array();
  for (const T& element : set) array.push_back(written(element));
  return array;
}

template <class T>
json written(const T& value) {
  return json(value);
}

template <class T>
void put(json& object, const char* key, const T& value) {
  object[key] = written(value);
}

template <class T>
void put(json& object, const char* key, const std::optional<T>& value) {
  if (value) object[key] = written(*value);
}

}  // namespace vorlix::record_fields
