/*
 * Converts keyboard and mouse input values between the application's enums, their names and the
 * core's C types. The name tables are indexed by enumerator value, so one array serves both
 * directions: namesOf goes from value to names, caseNamed from raw name back to value. Conversions
 * to the core are plain casts, which hold because the static_asserts tie the enums and bits to the
 * core's constants at build time. The functions keep no state.
 */
#include "bridge/Input.h"

#include <array>
#include <cstddef>
#include <utility>

namespace vorlix::Input {

namespace {

struct CaseNames {
  std::string_view raw;
  std::string_view display;
};

// In declaration order: an enumerator's value is its position.
constexpr std::array<CaseNames, 3> actionNames = {{{"release", "Release"}, {"press", "Press"}, {"repeat", "Repeat"}}};
// An array given fewer rows than its size fills the rest with empty names and still compiles, so a
// new enumerator needs both its row and a larger size.
constexpr std::array<CaseNames, 2> mouseStateNames = {{{"release", "Release"}, {"press", "Press"}}};
constexpr std::array<CaseNames, 12> mouseButtonNames = {{{"unknown", "Unknown"},
                                                         {"left", "Left"},
                                                         {"right", "Right"},
                                                         {"middle", "Middle"},
                                                         {"four", ""},
                                                         {"five", ""},
                                                         {"six", ""},
                                                         {"seven", ""},
                                                         {"eight", ""},
                                                         {"nine", ""},
                                                         {"ten", ""},
                                                         {"eleven", ""}}};
// Momentum has display names only. The size of this array is also the limit that momentumFromRaw
// checks against.
constexpr std::array<std::string_view, 7> momentumNames = {"None",  "Began",     "Stationary", "Changed",
                                                           "Ended", "Cancelled", "May Begin"};

// A value outside the table makes at() throw std::out_of_range; a negative one becomes a huge
// index and throws as well. The reference, and the views taken from it, point at static data and
// stay valid for the whole run.
template <typename Case, std::size_t N>
const CaseNames& namesOf(const std::array<CaseNames, N>& names, Case value) {
  return names.at(static_cast<std::size_t>(value));
}

// The index of the matching row becomes the enumerator: "repeat" is row 2 of actionNames, hence
// Action::repeat. Case appears only in the return type, so it can't be deduced and callers must
// spell it out.
template <typename Case, std::size_t N>
std::optional<Case> caseNamed(const std::array<CaseNames, N>& names, std::string_view raw) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i].raw == raw) return static_cast<Case>(i);
  }
  return std::nullopt;
}

// Checking the last case of each enum is enough to catch a changed length: the cases are numbered
// without gaps, so a value added or removed earlier in the core moves the last one and stops the
// build.
static_assert(static_cast<int>(Action::repeat) == NIMBREL_KEY_REPEAT);
static_assert(static_cast<int>(MouseState::press) == NIMBREL_MOUSE_PRESS);
static_assert(static_cast<int>(MouseButton::eleven) == NIMBREL_MOUSE_ELEVEN);
static_assert(static_cast<int>(Momentum::mayBegin) == NIMBREL_MOUSE_MOMENTUM_MAY_BEGIN);
// Modifier bits reach the core unconverted, so they must sit at the same positions there.
static_assert(Mods::superRight == NIMBREL_MODS_SUPER_RIGHT && Mods::caps == NIMBREL_MODS_CAPS);
static_assert(BindingFlags::performable == NIMBREL_BINDING_FLAGS_PERFORMABLE);

}  // namespace

std::string_view rawName(Action action) { return namesOf(actionNames, action).raw; }
std::string_view rawName(MouseState state) { return namesOf(mouseStateNames, state).raw; }
std::string_view rawName(MouseButton button) { return namesOf(mouseButtonNames, button).raw; }
std::string_view displayName(Action action) { return namesOf(actionNames, action).display; }
std::string_view displayName(MouseState state) { return namesOf(mouseStateNames, state).display; }
std::string_view displayName(Momentum momentum) { return momentumNames.at(static_cast<std::size_t>(momentum)); }

std::optional<std::string_view> displayName(MouseButton button) {
  const std::string_view name = namesOf(mouseButtonNames, button).display;
  // An empty display entry in the table means that the button has no name to show, and callers get
  // that as nullopt instead of a blank label.
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<Action> actionNamed(std::string_view raw) { return caseNamed<Action>(actionNames, raw); }
std::optional<MouseState> mouseStateNamed(std::string_view raw) { return caseNamed<MouseState>(mouseStateNames, raw); }
std::optional<MouseButton> mouseButtonNamed(std::string_view raw) {
  return caseNamed<MouseButton>(mouseButtonNames, raw);
}

std::optional<Momentum> momentumFromRaw(std::uint8_t raw) {
  // The test comes before the cast, so no Momentum is made that displayName would throw on: 6
  // gives mayBegin, 7 gives nullopt.
  if (raw >= momentumNames.size()) return std::nullopt;
  return static_cast<Momentum>(raw);
}

nimbrel_input_action_e toCore(Action action) { return static_cast<nimbrel_input_action_e>(action); }
nimbrel_input_mouse_state_e toCore(MouseState state) { return static_cast<nimbrel_input_mouse_state_e>(state); }
nimbrel_input_mouse_button_e toCore(MouseButton button) { return static_cast<nimbrel_input_mouse_button_e>(button); }
nimbrel_input_mouse_momentum_e toCore(Momentum momentum) {
  return static_cast<nimbrel_input_mouse_momentum_e>(momentum);
}

nimbrel_input_scroll_mods_t scrollMods(bool precise, Momentum momentum) {
  // The shift binds tighter than the or, so momentum lands above bit 0: precise with changed (3)
  // is 1 | 3 << 1 = 7, and imprecise with none is 0.
  return std::int32_t(precise) | std::int32_t(momentum) << 1;
}

nimbrel_input_key_s toCore(const KeyEvent& event) {
  // Zeroed first, so that a field of the core's record not set below never holds garbage.
  nimbrel_input_key_s key{};
  key.action = toCore(event.action);
  key.mods = static_cast<std::int32_t>(event.mods.rawValue);
  key.consumed_mods = static_cast<std::int32_t>(event.consumedMods.rawValue);
  key.keycode = event.keycode;
  // Null stands for no text at all; a present but empty text still gives a non-null pointer, so
  // the two remain distinct.
  key.text = event.text ? event.text->c_str() : nullptr;
  key.unshifted_codepoint = event.unshiftedCodepoint;
  key.composing = event.composing;
  return key;
}

KeyModifiers keyModifiers(Mods mods) {
  // Only the general bit of each modifier is asked for: superRight without super does not set
  // command.
  return KeyModifiers{.control = mods.contains(Mods::ctrl),
                      .option = mods.contains(Mods::alt),
                      .shift = mods.contains(Mods::shift),
                      .command = mods.contains(Mods::super)};
}

Mods modsFromEventFlags(const KeyModifiers& modifiers) {
  const std::pair<bool, std::uint32_t> bits[] = {
      {modifiers.shift, Mods::shift},  {modifiers.control, Mods::ctrl},  {modifiers.option, Mods::alt},
      {modifiers.command, Mods::super}, {modifiers.capsLock, Mods::caps},
  };
  Mods mods;
  // Each held modifier adds its own bit, so the order of the table is irrelevant: shift with caps
  // lock gives 1 | 16 = 17.
  for (const auto& [held, bit] : bits) {
    if (held) mods.rawValue |= bit;
  }
  return mods;
}

}  // namespace vorlix::Input
