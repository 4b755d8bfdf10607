/*
 * Packs a coded value into a keyed archive and reads it back from an entry's "data" text. Both
 * directions pass the same class name, which ties the archive to this use. Packing still gives an
 * archive when the value cannot be stored, while reading gives nothing at the first step that
 * fails.
 */
#include "base/CodableBridge.h"

#include "base/DefaultsJson.h"
#include "base/KeyedArchive.h"

namespace vorlix::codable_bridge {

namespace {

constexpr std::string_view bridgeClass = "CodableBridge";
constexpr const char* valueKey = "value";
constexpr const char* dataKey = "data";

}  // namespace

std::string archive(const std::optional<nlohmann::json>& coded) {
  DefaultsValue::Dictionary values;
  if (coded) {
    if (std::optional<DefaultsValue> value = fromJson(*coded)) values.emplace(valueKey, std::move(*value));
  }
  try {
    return archiveKeyed(bridgeClass, values);
  } catch (const nlohmann::json::exception&) {
    // Text that is not UTF-8 has no JSON form.
    return archiveKeyed(bridgeClass, {});
  }
}

std::optional<nlohmann::json> unarchive(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto data = entry.find(dataKey);
  // The type is checked here because get_ref throws when the entry is not a string.
  if (data == entry.end() || !data->is_string()) return std::nullopt;
  const std::optional<DefaultsValue::Dictionary> values = unarchiveKeyed(data->get_ref<const std::string&>(), bridgeClass);
  if (!values) return std::nullopt;
  const auto value = values->find(valueKey);
  if (value == values->end()) return std::nullopt;
  return toJson(value->second);
}

}  // namespace vorlix::codable_bridge
