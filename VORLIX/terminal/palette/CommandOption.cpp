/*
 * Fills in an option's shared fields once, when it is made, and hashes an option by the bytes of
 * its id.
 */
#include "terminal/palette/CommandOption.h"

#include <string_view>
#include <utility>

#include "base/TextCase.h"

namespace vorlix {

CommandOption::CommandOption(CommandOptionFields fields) : made_(std::make_shared<const Made>(std::move(fields))) {}

// The lowered texts read the member fields, not the emptied argument, so fields must stay declared
// first.
CommandOption::Made::Made(CommandOptionFields&& from)
    : fields(std::move(from)),
      loweredTitle(lowercased(fields.title)),
      loweredSubtitle(fields.subtitle ? lowercased(*fields.subtitle) : std::string()) {}

}  // namespace vorlix

std::size_t std::hash<vorlix::CommandOption>::operator()(const vorlix::CommandOption& option) const noexcept {
  // Equality compares ids alone, so equal options hash alike.
  const auto& bytes = option.id().bytes();
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
