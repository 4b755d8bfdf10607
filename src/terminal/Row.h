#pragma once

// A page row: one 64-bit word holding the byte offset of the row's first cell
// in the page block and the row's flags. Moving a row moves only this word.

#include <cstdint>
#include <type_traits>

#include "terminal/Cell.h"

namespace nimbrel::terminal {

class Row {
 public:
  // Values 1 and 3 both mark the first row of a prompt.
  enum class SemanticPrompt : std::uint8_t { none = 0, prompt = 1, prompt_continuation = 2 };

  using CellsBits = WordField<0, 32>;
  using WrapBits = WordField<32, 1>;
  using ContBits = WordField<33, 1>;
  using GraphemeBits = WordField<34, 1>;
  using StyledBits = WordField<35, 1>;
  using LinkBits = WordField<36, 1>;
  using SemanticPromptBits = WordField<37, 2>;
  using KittyPlaceholderBits = WordField<39, 1>;
  using DirtyBits = WordField<40, 1>;

  std::uint64_t word = 0;

  constexpr std::uint32_t cells() const { return std::uint32_t(CellsBits::get(word)); }
  constexpr void setCells(std::uint32_t offset) { put<CellsBits>(offset); }

  // Soft wrap: the row continues into the next one.
  constexpr bool wrap() const { return flag<WrapBits>(); }
  constexpr void setWrap(bool on) { put<WrapBits>(on); }

  // The row continues a soft-wrapped row above.
  constexpr bool cont() const { return flag<ContBits>(); }
  constexpr void setCont(bool on) { put<ContBits>(on); }

  // The next four are conservative hints: set whenever such a cell is written,
  // cleared only by a rescan, so a clear flag lets code skip the row.
  constexpr bool grapheme() const { return flag<GraphemeBits>(); }
  constexpr void setGrapheme(bool on) { put<GraphemeBits>(on); }

  constexpr bool styled() const { return flag<StyledBits>(); }
  constexpr void setStyled(bool on) { put<StyledBits>(on); }

  constexpr bool link() const { return flag<LinkBits>(); }
  constexpr void setLink(bool on) { put<LinkBits>(on); }

  constexpr bool kittyPlaceholder() const { return flag<KittyPlaceholderBits>(); }
  constexpr void setKittyPlaceholder(bool on) { put<KittyPlaceholderBits>(on); }

  constexpr SemanticPrompt semanticPrompt() const { return SemanticPrompt(SemanticPromptBits::get(word)); }
  constexpr void setSemanticPrompt(SemanticPrompt mark) { put<SemanticPromptBits>(std::uint64_t(mark)); }

  constexpr bool dirty() const { return flag<DirtyBits>(); }
  constexpr void setDirty(bool on) { put<DirtyBits>(on); }

  constexpr bool operator==(const Row&) const = default;

 private:
  template <class Field>
  constexpr bool flag() const {
    return Field::get(word) != 0;
  }
  template <class Field>
  constexpr void put(std::uint64_t value) {
    word = Field::set(word, value);
  }
};

static_assert(sizeof(Row) == 8 && std::is_trivially_copyable_v<Row>);

}  // namespace nimbrel::terminal
