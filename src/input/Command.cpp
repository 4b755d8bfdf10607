/*
 * Fills a command from named text values and makes deep copies of it. parseField finds the name in
 * field_parsers and runs that entry's function, which puts its copies in the given allocator.
 * clone uses the same copy helpers, so an empty description takes no memory either way.
 */
#include "input/Command.h"

#include <algorithm>
#include <array>

#include "base/Arena.h"
#include "input/CommandAction.h"

namespace nimbrel::input {

namespace {

// An empty description is the shared empty text, which costs nothing.
Result<std::string_view> copyDescription(Allocator& allocator, std::string_view text) {
  if (text.empty()) return "";
  return config::copyText(allocator, text);
}

struct FieldParser {
  std::string_view name;
  Result<void> (*parse)(Allocator&, Command&, std::string_view);
};

constexpr std::array<FieldParser, 3> field_parsers = {{
    {"title",
     [](Allocator& allocator, Command& command, std::string_view value) -> Result<void> {
       // TRY returns before the assignment, so a failed copy leaves the old title in place.
       command.title = TRY(config::copyText(allocator, value));
       return {};
     }},
    {"description",
     [](Allocator& allocator, Command& command, std::string_view value) -> Result<void> {
       command.description = TRY(copyDescription(allocator, value));
       return {};
     }},
    {"action",
     [](Allocator& allocator, Command& command, std::string_view value) -> Result<void> {
       command.action = TRY(parseCommandAction(value, allocator));
       return {};
     }},
}};

}  // namespace

Result<void> Command::parseField(Allocator& allocator, Command& command, std::string_view name,
                                 std::optional<std::string_view> value) noexcept {
  const auto field = std::ranges::find(field_parsers, name, &FieldParser::name);
  // Checked before the value: an unknown name without a value is InvalidField, not ValueRequired.
  if (field == field_parsers.end()) return fail(Error::InvalidField);
  if (!value) return fail(Error::ValueRequired);
  return field->parse(allocator, command, *value);
}

// When one copy fails, the error is returned and the copies already made stay in the allocator.
Result<Command> Command::clone(Allocator& allocator) const noexcept {
  return Command{
      .action = TRY(cloneAction(action, allocator)),
      .title = TRY(config::copyText(allocator, title)),
      .description = TRY(copyDescription(allocator, description)),
  };
}

}  // namespace nimbrel::input
