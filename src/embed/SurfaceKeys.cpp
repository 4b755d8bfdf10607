// A surface's keys from the application: the modifiers to translate a key
// with, the key itself, and whether a binding would take it.

#include <nimbrel/nimbrel.h>

#include "embed/Guard.h"
#include "embed/KeyFailure.h"
#include "embed/SurfaceHandle.h"
#include "platform/log/ErrorMessages.h"

using namespace nimbrel;

namespace {

// Packs the four booleans into the C interface's bit set. A binding marked unconsumed and global,
// for example, yields the GLOBAL bit alone.
std::uint8_t flagBits(input::Binding::Flags flags) noexcept {
  return std::uint8_t((flags.consumed ? NIMBREL_BINDING_FLAGS_CONSUMED : 0) |
                      (flags.all ? NIMBREL_BINDING_FLAGS_ALL : 0) | (flags.global ? NIMBREL_BINDING_FLAGS_GLOBAL : 0) |
                      (flags.performable ? NIMBREL_BINDING_FLAGS_PERFORMABLE : 0));
}

}  // namespace

extern "C" {

int32_t nimbrel_surface_key_translation_mods(nimbrel_surface_t surface, int32_t mods) noexcept {
  const auto failed = [](Error error) { error_log::entryPointFailed("nimbrel_surface_key_translation_mods", error); };
  // The fallback given here is the mods as they came in, where the two calls below give false:
  // there is no "no" to answer with, and unchanged modifiers still mean something to the caller.
  return embed::guarded(mods, failed, [&] {
    // The cast keeps the low 16 bits, so 0x10001 is looked up as 0x0001.
    const input::Mods held{std::uint16_t(mods)};
    return std::int32_t(embed::SurfaceHandle::of(surface).core->keyTranslationMods(held).bits);
  });
}

bool nimbrel_surface_key(nimbrel_surface_t surface, const nimbrel_input_key_s* key) noexcept {
  return embed::guarded(false, embed::logKeyFailure, [&] {
    embed::SurfaceHandle& handle = embed::SurfaceHandle::of(surface);
    const Result<surface::InputEffect> effect = handle.app.keyEvent(handle.core, surface::keyEventOf(*key));
    if (!effect) {
      embed::logKeyFailure(effect.error());
      return false;
    }
    // Any effect but `ignored` counts as taken, so a key that wrote nothing to the child can still
    // return true.
    return *effect != surface::InputEffect::ignored;
  });
}

bool nimbrel_surface_key_is_binding(nimbrel_surface_t surface, const nimbrel_input_key_s* key,
                                    uint8_t* flags) noexcept {
  const auto failed = [](Error error) { error_log::entryPointFailed("nimbrel_surface_key_is_binding", error); };
  return embed::guarded(false, failed, [&] {
    const std::optional<input::Binding::Flags> found =
        embed::SurfaceHandle::of(surface).core->keyBindingFlags(surface::keyEventOf(*key));
    if (!found) return false;
    // Reached once a binding was found, so a false result leaves `*flags` as the caller had it. A
    // null `flags` asks the plain yes-or-no question.
    if (flags != nullptr) *flags = flagBits(*found);
    return true;
  });
}
}
