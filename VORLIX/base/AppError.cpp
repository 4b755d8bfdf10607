#include "base/AppError.h"

#include <fmt/format.h>

namespace vorlix {

std::string fullDescription(const AppError& error) {
  std::string text = fmt::format("{} error {}: {}", error.domain, error.code, error.message);
  if (error.underlying) text += " (caused by " + fullDescription(*error.underlying) + ")";
  return text;
}

}  // namespace vorlix
