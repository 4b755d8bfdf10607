#pragma once

// What the per-key code asks of a value's type: whether it is an optional
// value or a list kept in the record's arena.

#include <optional>
#include <type_traits>

#include "base/ArenaArray.h"

namespace nimbrel::config {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsArenaArray : std::false_type {};
template <class T>
struct IsArenaArray<ArenaArray<T>> : std::true_type {
  using Element = T;
};

}  // namespace nimbrel::config
