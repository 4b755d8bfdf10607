/*
 * Writes a dictionary as one JSON object with two extra members, a fixed tag and a class name, and
 * reads it back when both match. Values go through toJson and fromJson on the way.
 */
#include "base/KeyedArchive.h"

#include <nlohmann/json.hpp>

#include "base/DefaultsJson.h"

namespace vorlix {

namespace {

constexpr std::string_view archiveTag = "vorlix.keyed";
constexpr const char* archiveMember = "$archive";
constexpr const char* classMember = "$class";

}  // namespace

std::string archiveKeyed(std::string_view className, const DefaultsValue::Dictionary& values) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values) object[key] = toJson(value);
  // Set after the values, so the tag and class win over entries of the same name; value keys must
  // avoid both names.
  object[archiveMember] = archiveTag;
  object[classMember] = className;
  return object.dump();
}

std::optional<DefaultsValue::Dictionary> unarchiveKeyed(std::string_view bytes, std::string_view allowedClass) {
  // Parsing without exceptions: malformed bytes give a discarded value, which fails the object
  // test below.
  const nlohmann::json object = nlohmann::json::parse(bytes, nullptr, false);
  if (!object.is_object()) return std::nullopt;
  const auto tag = object.find(archiveMember);
  const auto className = object.find(classMember);
  if (tag == object.end() || *tag != archiveTag || className == object.end() || *className != allowedClass) {
    return std::nullopt;
  }
  DefaultsValue::Dictionary values;
  for (const auto& [key, member] : object.items()) {
    if (key == archiveMember || key == classMember) continue;
    std::optional<DefaultsValue> value = fromJson(member);
    // One unreadable member rejects the whole archive, so callers do not get a partial dictionary.
    if (!value) return std::nullopt;
    values.emplace(key, std::move(*value));
  }
  return values;
}

}  // namespace vorlix
