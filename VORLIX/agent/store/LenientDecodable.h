#pragma once

// One element of a stored list or map that decodes to nothing instead of
// failing, so that one bad record loses only itself:
//
//   decoder.decode<std::vector<LenientDecodable<Record>>>(bytes)
//
// gives one wrapper per element, in order, and fails only when the
// container itself is malformed (an object where a list belongs). Any
// failure of the element's own decoding, its validation included, leaves
// `value` absent and is not reported. Only ever decoded.

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlix {

template <class T>
struct LenientDecodable {
  std::optional<T> value;
};

template <class T>
void from_json(const nlohmann::json& json, LenientDecodable<T>& element) {
  try {
    element.value = json.get<T>();
  } catch (const std::exception&) {
    element.value = std::nullopt;
  }
}

// The values that decoded, in order.
template <class T>
std::vector<T> presentValues(std::vector<LenientDecodable<T>> elements) {
  std::vector<T> values;
  values.reserve(elements.size());
  for (LenientDecodable<T>& element : elements) {
    if (element.value) values.push_back(std::move(*element.value));
  }
  return values;
}

}  // namespace vorlix
