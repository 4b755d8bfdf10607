/*
 * Serves a fixed colour table and a lower-cased list of its names, built once at the first call
 * and then shared by reference.
 */
#include "base/AppleColors.h"

#include "base/AsciiText.h"

namespace vorlix {

namespace {

constexpr NamedColor appleColors[] = {
    {"Black", {0, 0, 0}},    {"Blue", {0, 0, 1}},     {"Brown", {0.6, 0.4, 0.2}},  {"Cyan", {0, 1, 1}},
    {"Green", {0, 1, 0}},    {"Magenta", {1, 0, 1}},  {"Orange", {1, 0.5, 0}},     {"Purple", {0.5, 0, 0.5}},
    {"Red", {1, 0, 0}},      {"White", {1, 1, 1}},    {"Yellow", {1, 1, 0}},
};

// Walks the table in order, so the name at index i belongs to the colour at index i of
// appleColorList().
std::vector<std::string> lowerCasedNames() {
  std::vector<std::string> names;
  for (const NamedColor& named : appleColors) {
    names.push_back(asciiLowercased(named.name));
  }
  return names;
}

}  // namespace

std::span<const NamedColor> appleColorList() { return appleColors; }

const std::vector<std::string>& appleColorNames() {
  static const std::vector<std::string> names = lowerCasedNames();
  return names;
}

}  // namespace vorlix
