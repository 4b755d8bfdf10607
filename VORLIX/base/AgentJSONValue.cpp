/*
 * Converts between nlohmann JSON and a small tagged value, and writes JSON as compact text.
 * fromJson flattens an array or object to text through compactJson, and toJson parses that text
 * again on each call. jsonDataLenient goes through the same writer.
 */
#include "base/AgentJSONValue.h"

namespace vorlix {

AgentJSONValue AgentJSONValue::fromJson(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::string:
      return string(json.get<std::string>());
    case nlohmann::json::value_t::boolean:
      return boolean(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      // Integers go through double as well, so one beyond 2^53 can lose its low digits:
      // 9007199254740993 becomes 9007199254740992.
      return number(json.get<double>());
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::object:
      return opaque(compactJson(json));
    default:
      return null();
  }
}

nlohmann::json AgentJSONValue::toJson() const {
  if (const std::string* text = stringValue()) return *text;
  // The test is whether the optional holds something, not what it holds, so 0 and false are
  // returned rather than falling through to null.
  if (const std::optional<double> value = numberValue()) return *value;
  if (const std::optional<bool> flag = boolValue()) return *flag;
  if (const Opaque* held = opaqueValue()) {
    // With exceptions off, bad text gives a discarded value, which the next step turns into null.
    nlohmann::json parsed = nlohmann::json::parse(held->json, nullptr, false);
    return parsed.is_discarded() ? nlohmann::json() : parsed;
  }
  return nullptr;
}

std::optional<double> AgentJSONValue::numberValue() const {
  const double* number = std::get_if<double>(&value_);
  return number != nullptr ? std::optional(*number) : std::nullopt;
}

std::optional<bool> AgentJSONValue::boolValue() const {
  const bool* flag = std::get_if<bool>(&value_);
  return flag != nullptr ? std::optional(*flag) : std::nullopt;
}

std::string compactJson(const nlohmann::json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> jsonDataLenient(const nlohmann::json& json) {
  try {
    return compactJson(json);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace vorlix
