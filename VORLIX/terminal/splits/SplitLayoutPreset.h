#pragma once

// A saved layout: a shape under a name, identified by its id. Shapes are
// stored as one-key objects, {"leaf": {}} or {"split": {"direction",
// "ratio", "left", "right"}}.

#include <string>

#include <nlohmann/json.hpp>

#include "base/UUID.h"
#include "terminal/splits/SplitLayoutShape.h"

namespace vorlix {

struct SplitLayoutPreset {
  UUID id;
  std::string name;
  SplitLayoutShape shape = SplitLayoutShape::leaf();

  friend bool operator==(const SplitLayoutPreset&, const SplitLayoutPreset&) = default;
};

void to_json(nlohmann::json& json, const SplitLayoutPreset& preset);
void from_json(const nlohmann::json& json, SplitLayoutPreset& preset);

}  // namespace vorlix

// A shape has no empty state to decode into, so it is read as a value.
template <>
struct nlohmann::adl_serializer<vorlix::SplitLayoutShape> {
  static void to_json(nlohmann::json& json, const vorlix::SplitLayoutShape& shape);
  static vorlix::SplitLayoutShape from_json(const nlohmann::json& json);
};
