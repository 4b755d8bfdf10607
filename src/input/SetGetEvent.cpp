// The binding set's lookup of a key event: the ways a key can be named, most
// specific first.

#include "base/Utf8.h"
#include "input/Set.h"

namespace nimbrel::input::Binding {

const Set::Bindings::Entry* Set::getEvent(const KeyEvent& event) const noexcept {
  const Mods mods = bindingMods(event.mods);
  if (const Bindings::Entry* entry = get({event.key, mods})) return entry;
  if (!event.text.empty()) {
    if (const std::optional<char32_t> codepoint = unicode::onlyCodepoint(event.text)) {
      if (const Bindings::Entry* entry = get({*codepoint, mods})) return entry;
    }
  }
  if (event.unshifted_codepoint != 0) {
    if (const Bindings::Entry* entry = get({char32_t(event.unshifted_codepoint), mods})) return entry;
  }
  if (const Bindings::Entry* entry = get({Trigger::CatchAll{}, mods})) return entry;
  if (mods.bits != 0) return get({Trigger::CatchAll{}, Mods{}});
  return nullptr;
}

}  // namespace nimbrel::input::Binding
