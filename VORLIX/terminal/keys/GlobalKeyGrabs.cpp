/*
 * Turns the core's binding triggers into keycode and modifier pairs. keycodeOf picks the way to a
 * keycode by the trigger's tag, and keyGrabsFor skips triggers that yield none and drops repeated
 * pairs.
 */
#include "terminal/keys/GlobalKeyGrabs.h"

#include <algorithm>
#include <optional>

#include "bridge/Input.h"
#include "bridge/InputKeys.h"

namespace vorlix {

namespace {

std::optional<std::uint32_t> physicalKeycode(std::uint32_t core) {
  // The core numbers its keys from 1, in the bridge's order.
  constexpr auto last = static_cast<std::uint32_t>(Input::Key::paste) + 1;
  // Core key 1 is the bridge's key 0, hence the subtraction below. Zero must be caught first, as 0
  // - 1 would wrap around in unsigned arithmetic.
  if (core == 0 || core > last) return std::nullopt;
  return Input::keyCode(static_cast<Input::Key>(core - 1));
}

std::optional<std::uint32_t> keycodeOf(const nimbrel_input_trigger_s& trigger, const XkbTranslator* keymap) {
  switch (trigger.tag) {
    case NIMBREL_TRIGGER_PHYSICAL:
      return physicalKeycode(trigger.key);
    case NIMBREL_TRIGGER_UNICODE:
      return keymap != nullptr ? keymap->keycodeOfCodePoint(static_cast<char32_t>(trigger.key)) : std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::vector<KeyGrab> keyGrabsFor(std::span<const nimbrel_input_trigger_s> triggers, const XkbTranslator* keymap) {
  std::vector<KeyGrab> grabs;
  for (const nimbrel_input_trigger_s& trigger : triggers) {
    const std::optional<std::uint32_t> keycode = keycodeOf(trigger, keymap);
    if (!keycode) continue;
    const KeyGrab grab{.keycode = *keycode,
                       .modifiers = Input::keyModifiers({static_cast<std::uint32_t>(trigger.mods)})};
    // Two triggers can end at the same key, such as a physical key and the character it types.
    if (std::ranges::find(grabs, grab) == grabs.end()) grabs.push_back(grab);
  }
  return grabs;
}

}  // namespace vorlix
