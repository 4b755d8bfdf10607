#pragma once

// A keymap compiled from layout names, asked what a key types:
//
//   auto translator = XkbTranslator::fromNames({.layout = "us"});
//   translator->texts(54, {.control = true})  // {"\x03", "c"} for the C key
//
// Keycodes are XKB's (evdev + 8). The active group is the layout the keys
// type in; it is the translator's to keep, since only the caller knows
// when the user switched.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/KeyModifiers.h"
#include "base/SurfaceCharacters.h"
#include "platform/XkbLayoutNames.h"

struct xkb_keymap;
struct xkb_state;

namespace vorlix {

class XkbTranslator {
 public:
  // Nothing when xkb cannot compile a keymap from the names.
  static std::optional<XkbTranslator> fromNames(const XkbLayoutNames& names);

  // The key's text under the modifiers in the active group, and under the
  // same modifiers without control.
  KeyTexts texts(std::uint32_t keycode, const KeyModifiers& modifiers) const;

  std::uint32_t groupCount() const;
  std::uint32_t activeGroup() const { return activeGroup_; }
  // Groups past the last are ignored.
  void setActiveGroup(std::uint32_t group);

  // The active group's layout as the names give it: "us", "de(nodeadkeys)".
  std::optional<std::string> activeLayoutName() const { return names_.groupName(activeGroup_); }

 private:
  struct Deleter {
    void operator()(xkb_keymap* keymap) const;
    void operator()(xkb_state* state) const;
  };

  XkbTranslator(XkbLayoutNames names, std::unique_ptr<xkb_keymap, Deleter> keymap,
                std::unique_ptr<xkb_state, Deleter> state);

  std::string text(std::uint32_t keycode, const KeyModifiers& modifiers) const;

  XkbLayoutNames names_;
  std::unique_ptr<xkb_keymap, Deleter> keymap_;
  std::unique_ptr<xkb_state, Deleter> state_;
  std::uint32_t activeGroup_ = 0;
};

}  // namespace vorlix
