#include "terminal/palette/CommandOption.h"

#include <string_view>
#include <utility>

#include "base/TextCase.h"

namespace vorlix {

CommandOption::CommandOption(CommandOptionFields fields)
    : fields_(std::move(fields)),
      loweredTitle_(lowercased(fields_.title)),
      loweredSubtitle_(fields_.subtitle ? lowercased(*fields_.subtitle) : std::string()) {}

}  // namespace vorlix

std::size_t std::hash<vorlix::CommandOption>::operator()(const vorlix::CommandOption& option) const noexcept {
  const auto& bytes = option.id().bytes();
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
