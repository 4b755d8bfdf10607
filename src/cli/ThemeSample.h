#pragma once

// What the theme preview shows in a theme's colours: a listing of a short
// program with its file header and a shell prompt, and placeholder prose.

#include <cstdint>
#include <span>
#include <string_view>

namespace nimbrel::cli::listThemes {

struct SampleSegment {
  enum class Role : std::uint8_t {
    text,               // the theme's foreground
    palette,            // palette entry `palette` as the foreground
    palette_underlined,
    bold,
    selection,          // selected text
    cursor,             // the cell under the cursor
  };

  std::string_view text;
  Role role = Role::text;
  std::uint8_t palette = 0;
};

// The sample's 24 rows, each a list of segments printed from column 2.
// Rows 1, 3 and 21 are rules that continue to the right edge.
inline constexpr std::size_t sample_rows = 24;
std::span<const SampleSegment> sampleRow(std::size_t row) noexcept;

// The rule rows' horizontal line, drawn from column 10 on.
inline constexpr std::uint8_t rule_palette = 238;
bool isRuleRow(std::size_t row) noexcept;

// Placeholder prose holding every styled word.
extern const std::string_view placeholder_prose;

}  // namespace nimbrel::cli::listThemes
