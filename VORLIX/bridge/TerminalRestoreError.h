#pragma once

// Why restoring a terminal window, or its panes, failed; as an AppError its
// domain is "TerminalRestoreError".

#include <string_view>

#include "base/AppError.h"

namespace vorlix {

enum class TerminalRestoreError {
  // No application delegate of the application's own kind, or its core
  // app is not made yet.
  delegateInvalid = 1,
  // The saved window names another restoration.
  identifierUnknown,
  // The saved window holds no state that reads.
  stateDecodeFailed,
  // The new controller made no window.
  windowDidNotLoad,
};

inline constexpr std::string_view terminalRestoreErrorDomain = "TerminalRestoreError";

AppError appError(TerminalRestoreError error);
bool isTerminalRestoreError(const AppError& error, TerminalRestoreError which);

}  // namespace vorlix
