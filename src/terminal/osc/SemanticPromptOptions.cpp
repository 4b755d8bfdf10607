#include <array>
#include <utility>

#include "terminal/osc/Command.h"

namespace nimbrel::terminal::osc {

std::optional<std::string_view> SemanticPrompt::option(std::string_view options, std::string_view key) noexcept {
  while (!options.empty()) {
    const std::size_t end = options.find(';');
    const std::string_view item = options.substr(0, end);
    options = end == std::string_view::npos ? std::string_view() : options.substr(end + 1);
    const std::size_t equals = item.find('=');
    if (equals != std::string_view::npos && item.substr(0, equals) == key) return item.substr(equals + 1);
  }
  return std::nullopt;
}

std::optional<SemanticPrompt::Kind> SemanticPrompt::promptKind(std::string_view options) noexcept {
  static constexpr std::array<std::pair<char, Kind>, 4> letters = {{
      {'i', Kind::initial},
      {'r', Kind::right},
      {'c', Kind::continuation},
      {'s', Kind::secondary},
  }};
  const std::optional<std::string_view> value = option(options, "k");
  if (!value || value->size() != 1) return std::nullopt;
  for (const auto& [letter, kind] : letters) {
    if (letter == value->front()) return kind;
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal::osc
