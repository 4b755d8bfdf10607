#pragma once

// The combining marks that number an image placeholder cell's row and
// column: a mark's position in the table is the number it stands for.

#include <span>

namespace nimbrel::renderer {

// Ascending.
std::span<const char32_t> placeholderDiacritics() noexcept;

}  // namespace nimbrel::renderer
