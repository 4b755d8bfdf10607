/*
 * Ties each enumeration to its configuration words through a RawValues specialization. A table
 * names no enumerators, so position is the only link: the text at index n belongs to the
 * enumerator with value n. Whoever adds, removes or moves an enumerator must make the same change
 * at the same place in its table. Sets of options are kept as raw bits instead, and the blur as a
 * variant.
 */
#pragma once

// The values the configuration's typed properties give, each enumeration
// with the texts the configuration writes for it.

#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "bridge/RawValues.h"

namespace vorlix {

// The application icon's style; "custom-style" is `customStyle`.
enum class MacOSIcon : std::uint8_t {
  official,
  blueprint,
  chalkboard,
  glass,
  holographic,
  microchip,
  paper,
  retro,
  xray,
  custom,
  customStyle,
};

// JSON holds the text and not the number, so changing a text makes values already written
// undecodable.
enum class MacOSIconFrame : std::uint8_t { aluminum, beige, plastic, chrome };

// Coded as its text; another string does not decode.
void to_json(nlohmann::json& json, MacOSIconFrame frame);
// Throws for a value that is not a string as well as for an unknown one, and leaves `frame`
// untouched in both cases.
void from_json(const nlohmann::json& json, MacOSIconFrame& frame);

enum class MacOSWindowButtons : std::uint8_t { visible, hidden };

// Has the same words as MacOSWindowButtons, but is its own type so that the two settings cannot be
// mixed up.
enum class MacOSTitlebarProxyIcon : std::uint8_t { visible, hidden };

// One entry of the command palette; `action` is the binding action's text
// ("name" or "name:parameter").
struct Command {
  // The members are filled by position in Config::commandPaletteEntries, so their order matters.
  std::string title;
  std::string description;
  std::string action;
  std::string actionKey;

  // Compares the action key too, so commands with equal titles and actions can still differ.
  friend bool operator==(const Command&, const Command&) = default;
};

// Nested in Config, which takes them over from here.
struct ConfigTypes {
  enum class MacOSTitlebarStyle : std::uint8_t { native, transparent, tabs, hidden };
  enum class Scrollbar : std::uint8_t { system, never };
  enum class ResizeOverlay : std::uint8_t { always, never, after_first };
  enum class ResizeOverlayPosition : std::uint8_t {
    center,
    top_left,
    top_center,
    top_right,
    bottom_left,
    bottom_center,
    bottom_right,
  };
  enum class NotifyOnCommandFinish : std::uint8_t { never, unfocused, always };
  enum class MacDockDropBehavior : std::uint8_t { newTab, newWindow };
  enum class MacShortcuts : std::uint8_t { allow, deny, ask };
  enum class MacHidden : std::uint8_t { never, always };
  enum class AutoUpdateChannel : std::uint8_t { tip, stable };

  struct SplitPreserveZoom {
    // May hold bits without a name here, so test a single option with & rather than comparing the
    // whole value.
    std::uint32_t rawValue = 0;

    // A zoomed split stays zoomed while focus moves between splits.
    static constexpr std::uint32_t navigation = 1 << 0;

    friend bool operator==(const SplitPreserveZoom&, const SplitPreserveZoom&) = default;
  };

  // The options combine: a raw value of 3 asks for both the bell and a notification.
  struct NotifyOnCommandFinishAction {
    std::uint32_t rawValue = 0;

    static constexpr std::uint32_t bell = 1 << 0;
    static constexpr std::uint32_t notify = 1 << 1;

    friend bool operator==(const NotifyOnCommandFinishAction&, const NotifyOnCommandFinishAction&) = default;
  };

  struct BackgroundBlur {
    // Even an empty alternative needs its own ==, because comparing the variant compares the
    // alternatives it holds.
    struct Disabled {
      friend bool operator==(const Disabled&, const Disabled&) = default;
    };
    struct Radius {
      int value = 0;
      friend bool operator==(const Radius&, const Radius&) = default;
    };
    struct MacosGlassRegular {
      friend bool operator==(const MacosGlassRegular&, const MacosGlassRegular&) = default;
    };
    struct MacosGlassClear {
      friend bool operator==(const MacosGlassClear&, const MacosGlassClear&) = default;
    };

    // Disabled comes first, which makes it the state of a default-constructed blur.
    std::variant<Disabled, Radius, MacosGlassRegular, MacosGlassClear> value;

    friend bool operator==(const BackgroundBlur&, const BackgroundBlur&) = default;
  };
};

template <>
struct RawValues<MacOSIcon> {
  // The size is written out, so one text too many does not compile, but one too few leaves an
  // empty text at the end without any error.
  static constexpr std::array<std::string_view, 11> texts{
      "official", "blueprint", "chalkboard", "glass", "holographic", "microchip",
      "paper",    "retro",     "xray",       "custom", "custom-style"};
};
template <>
struct RawValues<MacOSIconFrame> {
  // These texts are also the JSON form.
  static constexpr std::array<std::string_view, 4> texts{"aluminum", "beige", "plastic", "chrome"};
};
template <>
struct RawValues<MacOSWindowButtons> {
  static constexpr std::array<std::string_view, 2> texts{"visible", "hidden"};
};
template <>
struct RawValues<MacOSTitlebarProxyIcon> {
  static constexpr std::array<std::string_view, 2> texts{"visible", "hidden"};
};
template <>
struct RawValues<ConfigTypes::MacOSTitlebarStyle> {
  static constexpr std::array<std::string_view, 4> texts{"native", "transparent", "tabs", "hidden"};
};
template <>
struct RawValues<ConfigTypes::Scrollbar> {
  static constexpr std::array<std::string_view, 2> texts{"system", "never"};
};
template <>
struct RawValues<ConfigTypes::ResizeOverlay> {
  // The word has a hyphen where the enumerator has an underscore; index 2 joins them.
  static constexpr std::array<std::string_view, 3> texts{"always", "never", "after-first"};
};
template <>
struct RawValues<ConfigTypes::ResizeOverlayPosition> {
  // Center first, then the top row and the bottom row, each from left to right, so index 4 is
  // bottom_left.
  static constexpr std::array<std::string_view, 7> texts{"center",      "top-left",      "top-center", "top-right",
                                                         "bottom-left", "bottom-center", "bottom-right"};
};
template <>
struct RawValues<ConfigTypes::NotifyOnCommandFinish> {
  static constexpr std::array<std::string_view, 3> texts{"never", "unfocused", "always"};
};
template <>
struct RawValues<ConfigTypes::MacDockDropBehavior> {
  static constexpr std::array<std::string_view, 2> texts{"new-tab", "new-window"};
};
template <>
struct RawValues<ConfigTypes::MacShortcuts> {
  static constexpr std::array<std::string_view, 3> texts{"allow", "deny", "ask"};
};
template <>
struct RawValues<ConfigTypes::MacHidden> {
  static constexpr std::array<std::string_view, 2> texts{"never", "always"};
};
template <>
struct RawValues<ConfigTypes::AutoUpdateChannel> {
  // Index 0 is not the default: autoUpdateChannel falls back to stable, at index 1.
  static constexpr std::array<std::string_view, 2> texts{"tip", "stable"};
};

}  // namespace vorlix
