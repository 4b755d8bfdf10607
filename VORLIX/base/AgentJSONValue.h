#pragma once

// The JSON value of tools and pane manifests: a text, a number, a boolean,
// an array or object kept as its compact JSON text (opaque), or null. Two
// values are equal when they are of one case with equal payloads: numbers
// as doubles (a NaN equals nothing), opaque texts byte for byte.

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace vorlix {

class AgentJSONValue {
 public:
  struct Opaque {
    std::string json;
    friend bool operator==(const Opaque&, const Opaque&) = default;
  };

  // Null.
  AgentJSONValue() = default;
  static AgentJSONValue string(std::string text) { return AgentJSONValue(std::move(text)); }
  static AgentJSONValue number(double number) { return AgentJSONValue(number); }
  static AgentJSONValue boolean(bool flag) { return AgentJSONValue(flag); }
  static AgentJSONValue opaque(std::string json) { return AgentJSONValue(Opaque{std::move(json)}); }
  static AgentJSONValue null() { return {}; }

  // Texts, booleans and numbers as themselves; arrays and objects as their
  // compact JSON text.
  static AgentJSONValue fromJson(const nlohmann::json& json);
  // An opaque value as the JSON it holds, null when that no longer parses.
  // A number that is not finite stays one, which JSON text writes as null.
  nlohmann::json toJson() const;

  const std::string* stringValue() const { return std::get_if<std::string>(&value_); }
  std::optional<double> numberValue() const;
  std::optional<bool> boolValue() const;
  const Opaque* opaqueValue() const { return std::get_if<Opaque>(&value_); }
  bool isNull() const { return std::holds_alternative<std::nullptr_t>(value_); }

  friend bool operator==(const AgentJSONValue&, const AgentJSONValue&) = default;

 private:
  using Value = std::variant<std::string, double, bool, Opaque, std::nullptr_t>;
  explicit AgentJSONValue(Value value) : value_(std::move(value)) {}

  Value value_ = nullptr;
};

// Compact JSON text, as stored and measured: no blanks, "/" not escaped,
// bytes that are not UTF-8 replaced.
std::string compactJson(const nlohmann::json& json);

// A request body as compact JSON: texts that are not UTF-8 carry U+FFFD for
// their bad bytes and non-finite numbers are written as null; none only
// when the value still cannot be written.
std::optional<std::string> jsonDataLenient(const nlohmann::json& json);

}  // namespace vorlix
