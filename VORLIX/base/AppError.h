#pragma once

// The application's typed errors: a domain (usually the type that failed),
// a code within it, the description shown to the user, and optionally the
// error that caused it.

#include <expected>
#include <memory>
#include <string>

namespace vorlix {

struct AppError {
  std::string domain;
  int code = 0;
  std::string message;
  std::shared_ptr<const AppError> underlying;
};

template <class T>
using Expected = std::expected<T, AppError>;

// Everything the error says, its causes included, as one line for reports:
// "JSONDecoder error 302: at /name: type must be string, but is number".
std::string fullDescription(const AppError& error);

}  // namespace vorlix
