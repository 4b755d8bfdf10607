#pragma once

// A coded value carried through the window-restoration state, which is JSON
// of its own: the value's entry is {"data": "<keyed archive>"}, where the
// text is a keyed archive (base/KeyedArchive) holding the value's JSON form
// under "value".
//
//   state["picker"] = CodableBridge(selection).encode();
//   if (auto bridge = CodableBridge<Selection>::decode(state["picker"])) use(bridge->value);
//
// The archive keeps the value as a property list would: members that are
// null are left out.

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace vorlix {

namespace codable_bridge {

// The keyed archive of the coded value; without "value" when the value has
// no archivable form.
std::string archive(const std::optional<nlohmann::json>& coded);
// The coded value of an entry; nothing when "data" is missing, is no text,
// is no archive of a bridge, or holds no "value".
std::optional<nlohmann::json> unarchive(const nlohmann::json& entry);

}  // namespace codable_bridge

template <class T>
struct CodableBridge {
  explicit CodableBridge(T wrapped) : value(std::move(wrapped)) {}

  T value;

  nlohmann::json encode() const {
    std::optional<nlohmann::json> coded;
    try {
      coded = nlohmann::json(value);
    } catch (const std::exception&) {
      // A value that does not code leaves the archive without it.
    }
    return {{"data", codable_bridge::archive(coded)}};
  }

  // Nothing for an entry that codable_bridge::unarchive refuses, or whose
  // value does not decode as T.
  static std::optional<CodableBridge> decode(const nlohmann::json& entry) {
    const std::optional<nlohmann::json> coded = codable_bridge::unarchive(entry);
    if (!coded) return std::nullopt;
    try {
      return CodableBridge(coded->template get<T>());
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
};

}  // namespace vorlix
