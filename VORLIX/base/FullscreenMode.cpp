/*
 * Turns a fullscreen mode into its text and back, into JSON, and into the style object that
 * carries it out. The names are written in one switch only: reading searches the list of modes for
 * the one whose own name matches, so both directions agree. JSON goes through the same pair and
 * throws on what it cannot read.
 */
#include "base/FullscreenMode.h"

#include <algorithm>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/NativeFullscreen.h"
#include "base/NonNativeFullscreen.h"

namespace vorlix {

std::string_view FullscreenMode::rawValue() const {
  // Without a default case the compiler can warn about a mode that has no name; the return below
  // is reached only by a value outside the enum.
  switch (value_) {
    case native:
      return "native";
    case nonNative:
      return "nonNative";
    case nonNativeVisibleMenu:
      return "nonNativeVisibleMenu";
    case nonNativePaddedNotch:
      return "nonNativePaddedNotch";
  }
  return {};
}

std::optional<FullscreenMode> FullscreenMode::fromRawValue(std::string_view text) {
  // Only modes listed in allFullscreenModes can be found, and case counts: "Native" gives none.
  const auto* found = std::ranges::find(allFullscreenModes, text, &FullscreenMode::rawValue);
  if (found == allFullscreenModes.end()) return std::nullopt;
  return *found;
}

std::unique_ptr<FullscreenStyle> FullscreenMode::makeStyle(std::shared_ptr<FullscreenWindow> window) const {
  switch (value_) {
    // Only this case goes through a factory, which can decline the window.
    case native:
      return NativeFullscreen::make(std::move(window));
    case nonNative:
      return std::make_unique<NonNativeFullscreen>(std::move(window));
    case nonNativeVisibleMenu:
      return std::make_unique<NonNativeFullscreenVisibleMenu>(std::move(window));
    case nonNativePaddedNotch:
      return std::make_unique<NonNativeFullscreenPaddedNotch>(std::move(window));
  }
  return nullptr;
}

}  // namespace vorlix

void nlohmann::adl_serializer<vorlix::FullscreenMode>::to_json(json& json, const vorlix::FullscreenMode& mode) {
  json = std::string(mode.rawValue());
}

vorlix::FullscreenMode nlohmann::adl_serializer<vorlix::FullscreenMode>::from_json(const json& json) {
  if (!json.is_string()) {
    // 302 is the library's number for a value of the wrong type, so a bad mode is caught like any
    // other mismatch.
    throw json::type_error::create(302, std::string("type must be string, but is ") + json.type_name(), &json);
  }
  const std::optional<vorlix::FullscreenMode> mode = vorlix::FullscreenMode::fromRawValue(json.get_ref<const std::string&>());
  if (!mode) {
    throw json::type_error::create(302, "no fullscreen mode is spelt \"" + json.get<std::string>() + "\"", &json);
  }
  return *mode;
}
