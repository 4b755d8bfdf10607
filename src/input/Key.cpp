/*
 * Finds a key by name in two passes over one stack buffer: first the name in lower case, then its
 * snake-case form.
 */
#include "input/Key.h"

#include <array>

namespace nimbrel::input {

namespace {

constexpr std::size_t longest_w3c_name = 128;

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return isUpper(c) ? char(c - 'A' + 'a') : c; }

// Camel case to snake case: "LaunchApp1" is "launch_app_1". Nothing when a
// byte is not a letter or digit, or the result is too long.
std::optional<std::string_view> snakeCase(std::string_view name, std::array<char, longest_w3c_name>& out) {
  if (name.empty() || !(isUpper(name[0]) || isLower(name[0]) || isDigit(name[0]))) return std::nullopt;
  std::size_t length = 0;
  const auto put = [&](char c) {
    // Without this bound the inserted underscores could overrun the buffer, since a name of 128
    // bytes may grow.
    if (length == out.size()) return false;
    out[length++] = c;
    return true;
  };
  put(lower(name[0]));
  for (const char c : name.substr(1)) {
    // Every digit starts a new word, so "F12" would become "f_1_2".
    if (isUpper(c) || isDigit(c)) {
      if (!put('_') || !put(lower(c))) return std::nullopt;
    } else if (isLower(c)) {
      if (!put(c)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return std::string_view(out.data(), length);
}

}  // namespace

std::optional<Key> keyFromW3C(std::string_view name) noexcept {
  if (name.size() > longest_w3c_name) return std::nullopt;
  std::array<char, longest_w3c_name> buffer;
  for (std::size_t i = 0; i < name.size(); ++i) buffer[i] = lower(name[i]);
  // Must come first: "F12" matches here as "f12" and would be lost in snake case. "KeyA" gives
  // "keya", which is no key, and goes on to "key_a".
  if (const auto key = enumFromName<Key>(std::string_view(buffer.data(), name.size()))) return key;
  // Reads from name, not from the buffer, so overwriting the buffer is harmless.
  const std::optional<std::string_view> snake = snakeCase(name, buffer);
  return snake ? enumFromName<Key>(*snake) : std::nullopt;
}

}  // namespace nimbrel::input
