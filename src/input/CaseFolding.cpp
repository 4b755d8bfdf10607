#include "input/CaseFolding.h"

#include <cstdint>

namespace nimbrel::input {

namespace {

// A code point's folding: an offset to one code point, or, with a length of
// two or three, the position of the sequence it folds to.
struct FoldRecord {
  std::int32_t offset;
  std::uint16_t sequence;
  std::uint8_t length;
};

#include "input/CaseFoldingTables.inc"

constexpr char32_t table_end = 0x110000;
constexpr unsigned block_bits = 8;

}  // namespace

FoldedCodepoint foldCase(char32_t codepoint) noexcept {
  // Letters typed as themselves take no table look-up.
  if (codepoint >= 'A' && codepoint <= 'Z') return {codepoint - 'A' + 'a', 0, 0};
  if (codepoint < 0x80 || codepoint >= table_end) return {codepoint, 0, 0};
  const unsigned low = codepoint & ((1u << block_bits) - 1);
  const FoldRecord& record = records[stage2[stage1[codepoint >> block_bits] + low]];
  if (record.length == 0) return {char32_t(std::int32_t(codepoint) + record.offset), 0, 0};
  FoldedCodepoint folded{};
  for (unsigned i = 0; i < record.length; ++i) folded[i] = sequences[record.sequence + i];
  return folded;
}

}  // namespace nimbrel::input
