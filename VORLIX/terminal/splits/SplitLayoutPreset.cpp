/*
 * Converts presets and their shapes to and from JSON through the hooks nlohmann::json looks for. A
 * preset hands its shape to the shape serializer, which recurses into the left and right children
 * until it reaches leaves. Bad input is reported by exceptions: std::invalid_argument from the
 * checks here, and the library's own types for a missing key or a value of the wrong type, so a
 * caller has to expect both.
 */
#include "terminal/splits/SplitLayoutPreset.h"

#include <stdexcept>

namespace vorlix {

namespace {

const char* shapeDirectionText(SplitDirection direction) {
  return direction == SplitDirection::horizontal ? "horizontal" : "vertical";
}

SplitDirection shapeDirectionFromText(const std::string& text) {
  if (text == "horizontal") return SplitDirection::horizontal;
  if (text == "vertical") return SplitDirection::vertical;
  throw std::invalid_argument("Cannot initialize Direction from invalid String value " + text);
}

}  // namespace

void to_json(nlohmann::json& json, const SplitLayoutPreset& preset) {
  json = {{"id", preset.id.string()}, {"name", preset.name}, {"shape", preset.shape}};
}

void from_json(const nlohmann::json& json, SplitLayoutPreset& preset) {
  const auto id = UUID::fromString(json.at("id").get<std::string>());
  if (!id) throw std::invalid_argument("Attempted to decode UUID from invalid UUID string.");
  preset.id = *id;
  preset.name = json.at("name").get<std::string>();
  preset.shape = json.at("shape").get<SplitLayoutShape>();
}

}  // namespace vorlix

void nlohmann::adl_serializer<vorlix::SplitLayoutShape>::to_json(nlohmann::json& json,
                                                                 const vorlix::SplitLayoutShape& shape) {
  const auto* split = shape.asSplit();
  // A null split means a leaf, which carries no data and is coded as an empty object.
  if (split == nullptr) {
    json = {{"leaf", nlohmann::json::object()}};
    return;
  }
  json = {{"split",
           {{"direction", vorlix::shapeDirectionText(split->direction)},
            {"ratio", split->ratio},
            {"left", *split->left},
            {"right", *split->right}}}};
}

vorlix::SplitLayoutShape nlohmann::adl_serializer<vorlix::SplitLayoutShape>::from_json(const nlohmann::json& json) {
  const bool hasLeaf = json.contains("leaf");
  const bool hasSplit = json.contains("split");
  // Equal flags mean both keys or neither. Other keys are not counted, so {"leaf": {}, "other": 1}
  // still reads as a leaf; a value that is not an object contains neither key and fails here too.
  if (hasLeaf == hasSplit) throw std::invalid_argument("Invalid number of keys found, expected one.");
  if (hasLeaf) return vorlix::SplitLayoutShape::leaf();
  const nlohmann::json& split = json.at("split");
  return vorlix::SplitLayoutShape::split(vorlix::shapeDirectionFromText(split.at("direction").get<std::string>()),
                                         split.at("ratio").get<double>(), split.at("left").get<vorlix::SplitLayoutShape>(),
                                         split.at("right").get<vorlix::SplitLayoutShape>());
}
