/*
 * Picks the encoder for a key event, the legacy one only when no kitty flag is set, and decides
 * whether a held option key counts as alt.
 */
#include "input/KeyEncoder.h"

#include "input/KeyEncoderParts.h"

namespace nimbrel::input::KeyEncoder {

Result<void> encode(Writer& out, const KeyEvent& event, const Options& options) noexcept {
  return options.kitty_flags == 0 ? encodeLegacy(out, event, options) : encodeKitty(out, event, options);
}

// true_ answers yes even when alt is not held, so callers test the modifier themselves.
bool optionIsAlt(OptionAsAlt option_as_alt, Mods mods) noexcept {
  switch (option_as_alt) {
    case OptionAsAlt::false_:
      return false;
    case OptionAsAlt::true_:
      return true;
    case OptionAsAlt::left:
      // A clear alt_side bit stands for the left key.
      return mods.has(Mods::alt) && !mods.has(Mods::alt_side);
    case OptionAsAlt::right:
      return mods.has(Mods::alt) && mods.has(Mods::alt_side);
  }
  return false;
}

}  // namespace nimbrel::input::KeyEncoder
