/*
 * Renders an error with its causes as one line, and builds the cancellation error, which is
 * recognised by its domain alone.
 */
#include "base/AppError.h"

#include <fmt/format.h>

namespace vorlix {

std::string fullDescription(const AppError& error) {
  std::string text = fmt::format("{} error {}: {}", error.domain, error.code, error.message);
  // Recursion nests the causes, so an error with two causes below it ends in two closing
  // parentheses.
  if (error.underlying) text += " (caused by " + fullDescription(*error.underlying) + ")";
  return text;
}

AppError cancellationError() { return {.domain = std::string(cancellationDomain), .message = "canceled"}; }

bool isCancellation(const AppError& error) { return error.domain == cancellationDomain; }

}  // namespace vorlix
