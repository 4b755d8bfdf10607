#pragma once

// The names of an enumeration's values as static zero-terminated texts: the
// name tables hold views, which a C caller cannot be handed as they are.

#include <array>
#include <cstddef>
#include <utility>

#include "base/NamedEnum.h"

namespace nimbrel::embed {

namespace detail {

template <input::NamedEnum E>
struct TerminatedNames {
  static constexpr std::size_t bytes = [] {
    std::size_t total = 0;
    for (const std::string_view name : input::enum_names<E>) total += name.size() + 1;
    return total;
  }();

  // Every name followed by a zero byte, and where each begins.
  static constexpr std::array<char, bytes> text = [] {
    std::array<char, bytes> all{};
    std::size_t at = 0;
    for (const std::string_view name : input::enum_names<E>) {
      for (const char c : name) all[at++] = c;
      all[at++] = '\0';
    }
    return all;
  }();
  static constexpr std::array<std::size_t, input::enum_count<E>> starts = [] {
    std::array<std::size_t, input::enum_count<E>> at{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
      at[i] = next;
      next += input::enum_names<E>[i].size() + 1;
    }
    return at;
  }();
};

}  // namespace detail

// The value's name, exactly as a configuration file spells it.
template <input::NamedEnum E>
const char* terminatedName(E value) noexcept {
  return detail::TerminatedNames<E>::text.data() + detail::TerminatedNames<E>::starts[std::to_underlying(value)];
}

}  // namespace nimbrel::embed
