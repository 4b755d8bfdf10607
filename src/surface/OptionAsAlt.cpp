/*
 * Maps the optional setting to the key encoder's own enum, falling back on the keyboard layout
 * when it is unset.
 */
#include "surface/OptionAsAlt.h"

namespace nimbrel::surface {

input::KeyEncoder::OptionAsAlt optionAsAltUnder(std::optional<config::MacosOptionAsAlt> setting,
                                                bool us_layout) noexcept {
  using input::KeyEncoder::OptionAsAlt;
  if (!setting) return us_layout ? OptionAsAlt::true_ : OptionAsAlt::false_;
  switch (*setting) {
    case config::MacosOptionAsAlt::false_:
      return OptionAsAlt::false_;
    case config::MacosOptionAsAlt::true_:
      return OptionAsAlt::true_;
    case config::MacosOptionAsAlt::left:
      return OptionAsAlt::left;
    case config::MacosOptionAsAlt::right:
      return OptionAsAlt::right;
  }
  // Reached only by a value outside the four enumerators, which then counts as false_.
  return OptionAsAlt::false_;
}

}  // namespace nimbrel::surface
