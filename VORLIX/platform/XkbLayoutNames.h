#pragma once

// The names a keymap is compiled from, as xkb takes them: each field a
// comma-separated list, one entry per layout for layout and variant
// ("us,de" with ",nodeadkeys"). Empty fields take xkb's defaults.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/Environment.h"

namespace vorlix {

struct XkbLayoutNames {
  std::string rules = {};
  std::string model = {};
  std::string layout = {};
  std::string variant = {};
  std::string options = {};

  // The layout of group `group` with its variant in parentheses: "us",
  // "de(nodeadkeys)"; nothing past the list or for an empty entry.
  std::optional<std::string> groupName(std::size_t group) const;
  // The same as two names, the variant empty for the layout's own.
  struct Group {
    std::string layout;
    std::string variant;
    friend bool operator==(const Group&, const Group&) = default;
  };
  std::optional<Group> group(std::size_t group) const;

  friend bool operator==(const XkbLayoutNames&, const XkbLayoutNames&) = default;
};

// The X server's _XKB_RULES_NAMES: rules, model, layout, variant and
// options, each ended by a NUL. Nothing when it names no layout.
std::optional<XkbLayoutNames> layoutNamesFromRulesProperty(std::string_view bytes);

// XKB_DEFAULT_RULES, _MODEL, _LAYOUT, _VARIANT and _OPTIONS; nothing when
// XKB_DEFAULT_LAYOUT is unset or empty.
std::optional<XkbLayoutNames> layoutNamesFromEnvironment(const Environment& environment);

// The shell assignments of /etc/default/keyboard (XKBMODEL, XKBLAYOUT,
// XKBVARIANT, XKBOPTIONS); nothing when XKBLAYOUT is missing or empty.
std::optional<XkbLayoutNames> layoutNamesFromKeyboardDefaults(std::string_view text);

// The session's layouts without a display server to ask: the environment,
// then the keyboard defaults file, then xkb's own default, "us".
XkbLayoutNames sessionLayoutNames(const Environment& environment,
                                  const std::filesystem::path& keyboardDefaults = "/etc/default/keyboard");

}  // namespace vorlix
