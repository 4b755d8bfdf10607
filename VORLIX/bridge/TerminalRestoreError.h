#pragma once

// Why restoring a window's panes failed before any pane was made; as an
// AppError its domain is "TerminalRestoreError".

#include <string_view>

#include "base/AppError.h"

namespace vorlix {

enum class TerminalRestoreError {
  // No application delegate of the application's own kind, or its core
  // app is not made yet.
  delegateInvalid = 1,
};

inline constexpr std::string_view terminalRestoreErrorDomain = "TerminalRestoreError";

AppError appError(TerminalRestoreError error);
bool isTerminalRestoreError(const AppError& error, TerminalRestoreError which);

}  // namespace vorlix
