#pragma once

// Enumerations whose value names form a compile-time table, generated with the
// enum from one list:
//
//   #define NIMBREL_FRUITS(X) X(apple) X(pear)
//   NIMBREL_NAMED_ENUM(Fruit, std::uint8_t, NIMBREL_FRUITS)
//
// Code names a value by its enumerator, so a misspelt one fails the build;
// text reads and writes it by its name: the enumerator without a trailing
// "_", which lets a C++ keyword ("this", "auto") be a name. The list's X may
// carry further columns after the enumerator; they are ignored here.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace nimbrel::input {

namespace detail {

consteval std::string_view nameOfEnumerator(std::string_view enumerator) {
  return enumerator.ends_with('_') ? enumerator.substr(0, enumerator.size() - 1) : enumerator;
}

}  // namespace detail

#define NIMBREL_NAMED_ENUMERATOR(enumerator, ...) enumerator,
#define NIMBREL_NAMED_ENUMERATOR_NAME(enumerator, ...) \
  ::nimbrel::input::detail::nameOfEnumerator(#enumerator),

// Declares `enum class Type` and its name table, found through
// `enumNames(Type{})`; use it at namespace scope.
#define NIMBREL_NAMED_ENUM(Type, Underlying, LIST)                            \
  enum class Type : Underlying { LIST(NIMBREL_NAMED_ENUMERATOR) };            \
  [[maybe_unused]] constexpr auto enumNames(Type) {                           \
    return std::to_array<std::string_view>({LIST(NIMBREL_NAMED_ENUMERATOR_NAME)}); \
  }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { enumNames(E{}); };

template <NamedEnum E>
inline constexpr auto enum_names = enumNames(E{});

template <NamedEnum E>
inline constexpr std::size_t enum_count = enum_names<E>.size();

template <NamedEnum E>
constexpr std::string_view enumName(E value) noexcept {
  return enum_names<E>[std::to_underlying(value)];
}

// The value of that exact name (case-sensitive), if there is one.
template <NamedEnum E>
constexpr std::optional<E> enumFromName(std::string_view name) noexcept {
  for (std::size_t i = 0; i < enum_count<E>; ++i) {
    if (enum_names<E>[i] == name) return E(i);
  }
  return std::nullopt;
}

// Every value in declaration order.
template <NamedEnum E>
constexpr auto enumValues() noexcept {
  std::array<E, enum_count<E>> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = E(i);
  return values;
}

}  // namespace nimbrel::input
