#pragma once

// A set of parser action tags, one bit per tag: the kinds of actions the
// inspector's recorder leaves out.

#include <cstdint>
#include <initializer_list>

#include "terminal/Parser.h"

namespace nimbrel::inspector {

class ActionTagSet {
 public:
  using Tag = terminal::Parser::Action::Tag;

  constexpr ActionTagSet(std::initializer_list<Tag> tags = {}) noexcept {
    for (const Tag tag : tags) insert(tag);
  }

  constexpr bool contains(Tag tag) const noexcept { return (bits_ >> unsigned(tag)) & 1; }
  constexpr void insert(Tag tag) noexcept { bits_ = std::uint16_t(bits_ | bit(tag)); }
  constexpr void erase(Tag tag) noexcept { bits_ = std::uint16_t(bits_ & ~bit(tag)); }

  friend constexpr bool operator==(ActionTagSet, ActionTagSet) = default;

 private:
  static constexpr std::uint16_t bit(Tag tag) noexcept { return std::uint16_t(1u << unsigned(tag)); }

  std::uint16_t bits_ = 0;
};

}  // namespace nimbrel::inspector
