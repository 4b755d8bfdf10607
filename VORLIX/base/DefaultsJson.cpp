/*
 * Converts defaults values to JSON and back, recursing through arrays and dictionaries. Dates and
 * bytes, which JSON lacks, travel as one-member objects with a reserved key, and the reading side
 * looks for that form before it settles on a dictionary. Numbers keep their kind, integer or
 * double, wherever the integer fits.
 */
#include "base/DefaultsJson.h"

#include <limits>
#include <variant>

#include "base/Base64.h"
#include "base/Overloaded.h"

namespace vorlix {

namespace {

constexpr std::string_view date_member = "$date";
constexpr std::string_view data_member = "$data";

// An object whose one member is "$date" or "$data" with a value that reads as
// one; any other object is a dictionary.
std::optional<DefaultsValue> taggedValue(const nlohmann::json& object) {
  // The size is tested first, as an empty object has no first member to look at. A reserved key
  // whose text does not parse, as in {"$date": "soon"}, also gives nothing, and the caller then
  // reads a dictionary.
  if (object.size() != 1 || !object.begin().value().is_string()) return std::nullopt;
  const std::string& key = object.begin().key();
  const std::string& text = object.begin().value().get_ref<const std::string&>();
  if (key == date_member) {
    if (const auto date = Date::parseIso8601(text)) return *date;
  } else if (key == data_member) {
    if (auto bytes = base64Decode(text)) return std::move(*bytes);
  }
  return std::nullopt;
}

}  // namespace

nlohmann::json toJson(const DefaultsValue& value) {
  return std::visit(
      Overloaded{
          [](bool flag) -> nlohmann::json { return flag; },
          [](std::int64_t integer) -> nlohmann::json { return integer; },
          [](double real) -> nlohmann::json { return real; },
          [](const std::string& text) -> nlohmann::json { return text; },
          [](const DefaultsValue::Array& array) -> nlohmann::json {
            // Starting from an explicit array keeps an empty one as []. A default-made JSON value
            // is null, which would read back as no value at all; the dictionary case starts from
            // an object for the same reason.
            nlohmann::json json = nlohmann::json::array();
            for (const DefaultsValue& element : array) json.push_back(toJson(element));
            return json;
          },
          [](const DefaultsValue::Dictionary& dictionary) -> nlohmann::json {
            nlohmann::json json = nlohmann::json::object();
            for (const auto& [key, element] : dictionary) json[key] = toJson(element);
            return json;
          },
          [](const Date& date) -> nlohmann::json { return {{date_member, date.iso8601WithMicroseconds()}}; },
          [](const DefaultsValue::Data& bytes) -> nlohmann::json { return {{data_member, base64Encode(bytes)}}; },
      },
      value.storage());
}

// The unsigned test must come first, because is_number_integer is true for unsigned numbers too.
// The parser stores non-negative integers as unsigned: 5 passes the range test and becomes signed,
// while 9223372036854775808, one past the largest signed value, becomes a double. -5 takes the
// signed branch, and 5.0 stays a double.
std::variant<std::int64_t, double> jsonNumber(const nlohmann::json& json) {
  if (json.is_number_unsigned()) {
    const auto number = json.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(number);
    }
    return static_cast<double>(number);
  }
  if (json.is_number_integer()) return json.get<std::int64_t>();
  return json.get<double>();
}

std::optional<DefaultsValue> fromJson(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::boolean:
      return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      // The generic lambda is instantiated for each alternative, so the integer or double kind
      // that jsonNumber chose carries over into the value.
      return std::visit([](auto number) { return DefaultsValue(number); }, jsonNumber(json));
    case nlohmann::json::value_t::string:
      return json.get<std::string>();
    case nlohmann::json::value_t::array: {
      DefaultsValue::Array array;
      for (const auto& element : json) {
        // Elements without a value are dropped and later ones move up: [1, null, 2] becomes [1,
        // 2], so positions may differ from the JSON's.
        if (auto value = fromJson(element)) array.push_back(std::move(*value));
      }
      return array;
    }
    case nlohmann::json::value_t::object: {
      if (auto tagged = taggedValue(json)) return tagged;
      DefaultsValue::Dictionary dictionary;
      for (const auto& [key, element] : json.items()) {
        if (auto value = fromJson(element)) dictionary.emplace(key, std::move(*value));
      }
      return dictionary;
    }
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string formatDefaultsValue(const DefaultsValue& value) {
  // Text that is not UTF-8 is no JSON text; its bad bytes become U+FFFD.
  return toJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Accepts a value of any kind at the top level, so "5" gives an integer, whereas the defaults file
// itself must hold an object. Parsing without exceptions lets bad text end in an empty result
// instead of a throw.
std::optional<DefaultsValue> parseDefaultsValue(std::string_view json) {
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return fromJson(parsed);
}

}  // namespace vorlix
