/*
 * Reads and writes a bold colour, handling the word "bright" itself and leaving other input, a
 * missing text included, to Color.
 */
#include "config/BoldColor.h"

namespace nimbrel::config {

Result<BoldColor> BoldColor::parse(std::optional<std::string_view> text) noexcept {
  if (text == "bright") return BoldColor{Bright{}};
  return BoldColor{TRY(Color::parse(text))};
}

Result<void> BoldColor::format(input::Writer& out) const noexcept {
  if (std::holds_alternative<Bright>(value)) return out.write("bright");
  return std::get<Color>(value).format(out);
}

}  // namespace nimbrel::config
