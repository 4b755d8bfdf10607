#include "help/ActionText.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "input/Action.h"

namespace nimbrel::help {

namespace {

using input::Binding::ActionTag;

constexpr auto& names = input::enum_names<ActionTag>;

constexpr std::size_t shortest = std::ranges::min(names, {}, &std::string_view::size).size();
constexpr std::size_t longest = std::ranges::max(names, {}, &std::string_view::size).size();

// The actions ordered by the length of their names, so that a name is
// compared only with the names of its own length.
constexpr auto by_length = [] {
  std::array<ActionTag, names.size()> tags{};
  std::size_t next = 0;
  for (std::size_t length = shortest; length <= longest; ++length) {
    for (const ActionTag tag : input::enumValues<ActionTag>()) {
      if (input::enumName(tag).size() == length) tags[next++] = tag;
    }
  }
  return tags;
}();

// Where the names of each length start in `by_length`; those of length n end
// where those of n + 1 start.
constexpr auto first_of_length = [] {
  std::array<std::size_t, longest + 2> first{};
  for (std::size_t length = 0; length < first.size(); ++length) {
    first[length] = std::size_t(std::ranges::count_if(names, [&](std::string_view n) { return n.size() < length; }));
  }
  return first;
}();

}  // namespace

std::optional<std::string_view> actionText(std::string_view name) noexcept {
  if (name.size() < shortest || name.size() > longest) return std::nullopt;
  for (std::size_t i = first_of_length[name.size()]; i < first_of_length[name.size() + 1]; ++i) {
    if (input::enumName(by_length[i]) == name) return input::Binding::help(by_length[i]);
  }
  return std::nullopt;
}

}  // namespace nimbrel::help
