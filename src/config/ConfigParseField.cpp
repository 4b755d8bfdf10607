// Setting one field of the record from a key text and a value text.

#include <concepts>
#include <type_traits>

#include "base/BooleanWords.h"
#include "base/NumberText.h"
#include "config/Config.h"
#include "config/ValueTraits.h"

namespace nimbrel::config {

namespace {

using Value = std::optional<std::string_view>;

// Numbers, booleans and names that do not read are all InvalidValue.
template <class T>
Result<T> invalidValueOnError(Result<T> result) noexcept {
  // Running out of memory says nothing about the text, so that error passes through unchanged.
  if (!result && result.error() != Error::OutOfMemory) return fail(Error::InvalidValue);
  return result;
}

// Declared ahead because parseOptional and parseValue call each other.
template <class T>
Result<void> parseValue(T& field, Arena& arena, Value value) noexcept;

// An unset optional value is parsed into a fresh value and set on success;
// a set one is handed to the parser, which may update it in place.
template <class T>
Result<void> parseOptional(std::optional<T>& field, Arena& arena, Value value) noexcept {
  if (field) return parseValue(*field, arena, value);
  T fresh{};
  // A failed parse returns here, before the assignment, so the field stays unset instead of
  // holding a default value.
  TRY(parseValue(fresh, arena, value));
  field = fresh;
  return {};
}

// Picks the parser from the field's type at compile time; the first test that holds decides, so
// the order matters. The optional path stands before the general optional, and bool before the
// integers, since bool is an integral type too. A branch either assigns the field and falls
// through to the end, or returns what the field's own parser returns.
template <class T>
Result<void> parseValue(T& field, Arena& arena, Value value) noexcept {
  if constexpr (std::same_as<T, std::optional<Path>>) {
    // "?" alone leaves the path as it was, unset or not.
    const std::optional<Path> path = TRY(Path::parse(value, arena));
    if (path) field = *path;
  } else if constexpr (IsOptional<T>::value) {
    return parseOptional(field, arena, value);
  } else if constexpr (std::same_as<T, bool>) {
    // A key without a value switches the boolean on.
    field = TRY(invalidValueOnError(parseBooleanWord(value.value_or("t"))));
  } else if constexpr (std::same_as<T, Text>) {
    if (!value) return fail(Error::ValueRequired);
    // The value is only a view of the caller's text, so the field gets a copy that lives in the
    // arena.
    field = TRY(copyText(arena, *value));
  } else if constexpr (std::integral<T>) {
    if (!value) return fail(Error::ValueRequired);
    field = TRY(invalidValueOnError(input::parseInteger<T>(*value, {.base_prefixes = true})));
  } else if constexpr (std::floating_point<T>) {
    if (!value) return fail(Error::ValueRequired);
    field = TRY(invalidValueOnError(input::parseFloat<T>(*value)));
  } else if constexpr (std::same_as<T, WindowDecoration>) {
    // A missing value is handed on here, not refused, so this parser decides what the key alone
    // means.
    field = TRY(parseWindowDecoration(value));
  } else if constexpr (std::is_enum_v<T>) {
    if (!value) return fail(Error::ValueRequired);
    const std::optional<T> named = input::enumFromName<T>(*value);
    if (!named) return fail(Error::InvalidValue);
    // Reached only for a known name; on an unknown one the field keeps its earlier value.
    field = *named;
  } else if constexpr (std::same_as<T, RepeatablePath>) {
    return field.parse(value, arena);
  } else if constexpr (std::same_as<T, RepeatableLink>) {
    // Links cannot be configured, only emptied.
    return fail(Error::NotImplemented);
  } else if constexpr (std::same_as<T, Keybinds>) {
    return field.parseCLI(value);
  } else if constexpr (std::same_as<T, Palette>) {
    return field.parseEntry(value);
  } else if constexpr (std::same_as<T, EnvironmentMap>) {
    return field.parseEntry(arena, value);
  } else if constexpr (IsArenaArray<T>::value) {
    // The element type receives the whole list, so it decides how a value changes the list.
    return IsArenaArray<T>::Element::parse(field, arena, value);
  } else if constexpr (requires { { T::parse(value, arena) } -> std::same_as<Result<T>>; }) {
    // From here on the type is asked which form of parser it offers. The static forms build a new
    // value that replaces the field only on success; the member forms further down work on the
    // field in place.
    field = TRY(T::parse(value, arena));
  } else if constexpr (requires { { T::parse(value) } -> std::same_as<Result<T>>; }) {
    field = TRY(T::parse(value));
  } else if constexpr (requires { field.parseCLI(arena, value); }) {
    return field.parseCLI(arena, value);
  } else if constexpr (requires { field.parse(arena, value); }) {
    return field.parse(arena, value);
  } else {
    // The last form is not tested for, so a field type that offers none of them does not compile.
    return field.parse(value);
  }
  return {};
}

}  // namespace

// An unknown key fails before the value is looked at. An empty value and a missing one differ: the
// empty one resets the key, whatever its type, while the missing one goes on to the parser, where
// a number fails with ValueRequired and a boolean becomes true.
Result<void> Config::parseField(std::string_view key_text, std::optional<std::string_view> value) noexcept {
  const std::optional<Key> key = keyFromName(key_text);
  if (!key) return fail(Error::InvalidField);
  if (value && value->empty()) return reset(*key);
  // The key list expands to one case per key, each calling parseValue with that key's own field
  // and so with its type.
  switch (*key) {
#define NIMBREL_CONFIG_PARSE(identifier, ...) \
  case Key::identifier:                       \
    return parseValue(identifier, *_arena, value);
    NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_PARSE)
#undef NIMBREL_CONFIG_PARSE
  }
  return {};
}

// The result tells whether the value could be read, not what it said: a readable false returns
// true and leaves bold_color as it was. A missing value counts as true.
bool Config::compatBoldIsBright(std::optional<std::string_view> value) noexcept {
  const Result<bool> bright = parseBooleanWord(value.value_or("t"));
  if (!bright) return false;
  if (*bright) bold_color = BoldColor{BoldColor::Bright{}};
  return true;
}

}  // namespace nimbrel::config
