#pragma once

// The application's typed errors: a domain (usually the type that failed),
// a code within it, the description shown to the user, and optionally the
// error that caused it.

#include <any>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace vorlix {

struct AppError {
  std::string domain;
  int code = 0;
  std::string message;
  std::shared_ptr<const AppError> underlying = nullptr;
  // A module's own error value that travels as this one (an agent error
  // does); read back with std::any_cast.
  std::any typed = {};
};

template <class T>
using Expected = std::expected<T, AppError>;

// Everything the error says, its causes included, as one line for reports:
// "JSONDecoder error 302: at /name: type must be string, but is number".
std::string fullDescription(const AppError& error);

// What a task fails with when it was cancelled.
inline constexpr std::string_view cancellationDomain = "CancellationError";
AppError cancellationError();
bool isCancellation(const AppError& error);

}  // namespace vorlix
