/*
 * Answers the field "style" with the shared valid-values text, built from one fixed array whose
 * order is the order printed.
 */
#include "cli/ShowFaceStyleHint.h"

#include <array>

#include "config/ValidValues.h"

namespace nimbrel::cli::showFace {

namespace {
constexpr std::array<std::string_view, 4> kStyleNames{"regular", "bold", "italic", "bold_italic"};
}

Result<void> styleHint(std::string_view field, input::Writer& out) noexcept {
  if (field != "style") return {};
  return config::writeValidValues(kStyleNames, out);
}

}  // namespace nimbrel::cli::showFace
