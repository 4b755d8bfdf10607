/*
 * Checks where each field of the row word lies, using the public setters and getters. A table
 * gives every field its first and last bit with a function to write and one to read it, and one
 * loop runs the same checks on all of them. A field added to Row needs an entry here to be
 * covered.
 */
#include "terminal/Row.h"

#include <gtest/gtest.h>

#include <string_view>

namespace nimbrel::terminal {
namespace {

// A mask of the bits from `first` to `last`, both included. For bits(37, 38) the ones are shifted
// right by 62, which leaves 3, and then left by 37.
constexpr std::uint64_t bits(unsigned first, unsigned last) {
  return (~std::uint64_t{0} >> (63 - (last - first))) << first;
}

// Each field owns exactly its bits; 41-63 belong to none.
TEST(Row, EveryFieldSitsAtItsBits) {
  struct Field {
    std::string_view name;
    unsigned first;
    unsigned last;
    void (*write)(Row&, std::uint64_t);
    std::uint64_t (*read)(const Row&);
  };
  const Field fields[] = {
      {"cells", 0, 31, [](Row& r, std::uint64_t v) { r.setCells(std::uint32_t(v)); },
       [](const Row& r) { return std::uint64_t(r.cells()); }},
      {"wrap", 32, 32, [](Row& r, std::uint64_t v) { r.setWrap(v != 0); },
       [](const Row& r) { return std::uint64_t(r.wrap()); }},
      {"cont", 33, 33, [](Row& r, std::uint64_t v) { r.setCont(v != 0); },
       [](const Row& r) { return std::uint64_t(r.cont()); }},
      {"grapheme", 34, 34, [](Row& r, std::uint64_t v) { r.setGrapheme(v != 0); },
       [](const Row& r) { return std::uint64_t(r.grapheme()); }},
      {"styled", 35, 35, [](Row& r, std::uint64_t v) { r.setStyled(v != 0); },
       [](const Row& r) { return std::uint64_t(r.styled()); }},
      {"link", 36, 36, [](Row& r, std::uint64_t v) { r.setLink(v != 0); },
       [](const Row& r) { return std::uint64_t(r.link()); }},
      {"semantic_prompt", 37, 38, [](Row& r, std::uint64_t v) { r.setSemanticPrompt(Row::SemanticPrompt(v)); },
       [](const Row& r) { return std::uint64_t(r.semanticPrompt()); }},
      {"kitty_placeholder", 39, 39, [](Row& r, std::uint64_t v) { r.setKittyPlaceholder(v != 0); },
       [](const Row& r) { return std::uint64_t(r.kittyPlaceholder()); }},
      {"dirty", 40, 40, [](Row& r, std::uint64_t v) { r.setDirty(v != 0); },
       [](const Row& r) { return std::uint64_t(r.dirty()); }},
  };
  for (const Field& field : fields) {
    SCOPED_TRACE(field.name);
    const std::uint64_t mask = bits(field.first, field.last);
    // The largest value the field holds: 1 for a flag, 3 for the two bits of the prompt mark.
    const std::uint64_t all_ones = mask >> field.first;
    Row row;
    field.write(row, all_ones);
    EXPECT_EQ(row.word, mask);
    EXPECT_EQ(field.read(row), all_ones);
    // Starting from all ones shows a setter that clears a neighbour's bits, which the empty word
    // above cannot show.
    Row full{~std::uint64_t{0}};
    field.write(full, 0);
    EXPECT_EQ(full.word, ~mask);
  }
}

TEST(Row, ContinuationPromptMarkIsValueTwo) {
  Row row;
  row.setCells(0x1234);
  row.setSemanticPrompt(Row::SemanticPrompt::prompt_continuation);
  EXPECT_EQ(row.word, 0x1234 | (std::uint64_t{2} << 37));
}

}  // namespace
}  // namespace nimbrel::terminal
