#include "terminal/palette/CommandOption.h"

#include <string_view>
#include <utility>

#include "base/TextCase.h"

namespace vorlix {

CommandOption::CommandOption(CommandOptionFields fields)
    : made_([&fields] {
        std::string loweredTitle = lowercased(fields.title);
        std::string loweredSubtitle = fields.subtitle ? lowercased(*fields.subtitle) : std::string();
        return std::make_shared<const Made>(Made{
            .fields = std::move(fields),
            .loweredTitle = std::move(loweredTitle),
            .loweredSubtitle = std::move(loweredSubtitle),
        });
      }()) {}

}  // namespace vorlix

std::size_t std::hash<vorlix::CommandOption>::operator()(const vorlix::CommandOption& option) const noexcept {
  const auto& bytes = option.id().bytes();
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
