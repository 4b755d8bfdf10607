// The texts of a theme file that cannot be read or is not a regular file.

#include "config/Config.h"
#include "config/MessagePieces.h"

namespace nimbrel::config {

Result<std::string_view> Config::themeErrorMessage(Allocator& allocator, std::string_view path, Error error) noexcept {
  return copyFormatted(allocator,
                       MessagePieces{{"not reading theme from \"", path, "\": error.", errorName(error)}});
}

Result<std::string_view> Config::themeKindMessage(Allocator& allocator, std::string_view path,
                                                  std::string_view kind) noexcept {
  return copyFormatted(allocator, MessagePieces{{"not reading theme from \"", path, "\": it is a ", kind}});
}

}  // namespace nimbrel::config
