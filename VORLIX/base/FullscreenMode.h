#pragma once

// The four ways a terminal window goes fullscreen, as the configuration and
// the saved windows spell them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

class FullscreenStyle;
class FullscreenWindow;

class FullscreenMode {
 public:
  enum Value : std::uint8_t { native, nonNative, nonNativeVisibleMenu, nonNativePaddedNotch };

  // Implicit both ways, so that a case is a mode and a mode can be switched on.
  constexpr FullscreenMode(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // "native", "nonNative", "nonNativeVisibleMenu", "nonNativePaddedNotch".
  std::string_view rawValue() const;
  static std::optional<FullscreenMode> fromRawValue(std::string_view text);

  // A style of this mode for `window`, with no delegate; null when the window
  // cannot take the native one.
  std::unique_ptr<FullscreenStyle> makeStyle(std::shared_ptr<FullscreenWindow> window) const;

 private:
  Value value_;
};

inline constexpr std::array<FullscreenMode, 4> allFullscreenModes = {
    FullscreenMode::native, FullscreenMode::nonNative, FullscreenMode::nonNativeVisibleMenu,
    FullscreenMode::nonNativePaddedNotch};

}  // namespace vorlix

// Coded as the raw value; another string does not decode.
template <>
struct nlohmann::adl_serializer<vorlix::FullscreenMode> {
  static void to_json(json& json, const vorlix::FullscreenMode& mode);
  static vorlix::FullscreenMode from_json(const json& json);
};
