/*
 * Keeps the table in static storage, so the returned span stays valid for the whole run.
 */
#include "renderer/PlaceholderDiacritics.h"

#include <array>

namespace nimbrel::renderer {
namespace {

// With the size fixed at 297, a longer list fails to compile, but a shorter one is padded with
// zeros.
constexpr std::array<char32_t, 297> diacritics{
#include "renderer/PlaceholderDiacritics.inc"
};

}  // namespace

std::span<const char32_t> placeholderDiacritics() noexcept { return diacritics; }

}  // namespace nimbrel::renderer
