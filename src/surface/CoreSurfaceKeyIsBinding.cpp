// What the application asks of a key before it has the platform translate
// it: the modifiers to translate with, and whether a binding would take it.

#include "input/KeyEncoder.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/KeyKinds.h"
#include "surface/OptionAsAlt.h"

namespace nimbrel::surface {

input::Mods CoreSurface::keyTranslationMods(input::Mods mods) const noexcept {
  const input::KeyEncoder::OptionAsAlt option_as_alt =
      optionAsAltUnder(config.macos_option_as_alt, app.keyboard_layout.has_value());
  if (!input::KeyEncoder::optionIsAlt(option_as_alt, mods)) return mods;
  return input::Mods{std::uint16_t(mods.bits & ~input::Mods::alt)};
}

std::optional<input::Binding::Flags> CoreSurface::keyBindingFlags(const input::KeyEvent& delivered) const noexcept {
  if (delivered.action == input::KeyAction::release) return std::nullopt;
  input::KeyEvent event = delivered;
  event.mods = config.key_remap.apply(event.mods);
  const input::Binding::Set::Bindings::Entry* entry =
      pending_sequence != nullptr ? pending_sequence->getEvent(event) : tableBinding(event).entry;
  if (entry == nullptr) return std::nullopt;
  // A leader's flags are the defaults: consumed alone.
  return flagsOf(entry->value);
}

}  // namespace nimbrel::surface
