#pragma once

// One value of the user defaults: a boolean, an integer, a double, a text,
// an array, a dictionary with text keys, a date or bytes. An integer stays
// an integer and a double a double, whatever their values.

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/Date.h"

namespace vorlix {

class DefaultsValue {
 public:
  using Array = std::vector<DefaultsValue>;
  using Dictionary = std::map<std::string, DefaultsValue, std::less<>>;
  using Data = std::vector<std::uint8_t>;
  using Storage = std::variant<bool, std::int64_t, double, std::string, Array, Dictionary, Date, Data>;

  DefaultsValue(bool value) : storage_(value) {}
  template <std::integral Integer>
    requires(!std::same_as<Integer, bool>)
  DefaultsValue(Integer value) : storage_(static_cast<std::int64_t>(value)) {}
  DefaultsValue(double value) : storage_(value) {}
  DefaultsValue(std::string value) : storage_(std::move(value)) {}
  DefaultsValue(std::string_view value) : storage_(std::string(value)) {}
  DefaultsValue(const char* value) : storage_(std::string(value)) {}
  DefaultsValue(Array value) : storage_(std::move(value)) {}
  DefaultsValue(Dictionary value) : storage_(std::move(value)) {}
  DefaultsValue(Date value) : storage_(value) {}
  DefaultsValue(Data value) : storage_(std::move(value)) {}

  // The value when it is of kind T, else null.
  template <class T>
  const T* get() const {
    return std::get_if<T>(&storage_);
  }
  const Storage& storage() const { return storage_; }

  friend bool operator==(const DefaultsValue&, const DefaultsValue&) = default;

 private:
  Storage storage_;
};

// The value in the JSON form of the defaults file, on one line: dates are
// {"$date": "<ISO-8601 UTC with microseconds>"}, bytes {"$data": "<base64>"}.
std::string formatDefaultsValue(const DefaultsValue& value);
// A value in that form; nothing for text that is not JSON, or JSON with no
// value kind (null).
std::optional<DefaultsValue> parseDefaultsValue(std::string_view json);

}  // namespace vorlix
