/*
 * Turns a restore error into an AppError with a fixed domain, the enum's number as code and an
 * English message, and recognises such an error again.
 */
#include "bridge/TerminalRestoreError.h"

#include <string>
#include <string_view>

namespace vorlix {

namespace {

std::string_view messageOf(TerminalRestoreError error) {
  switch (error) {
    case TerminalRestoreError::delegateInvalid:
      return "The application is not ready to restore terminals.";
    case TerminalRestoreError::identifierUnknown:
      return "The saved window is not a terminal window.";
    case TerminalRestoreError::stateDecodeFailed:
      return "The saved terminal window could not be read.";
    case TerminalRestoreError::windowDidNotLoad:
      return "The restored terminal window did not load.";
  }
  // Reached by a value that no case names, such as one cast from an integer.
  return "The terminal could not be restored.";
}

}  // namespace

AppError appError(TerminalRestoreError error) {
  return AppError{std::string(terminalRestoreErrorDomain), int(error), std::string(messageOf(error)), nullptr};
}

// The message plays no part, so its wording can change freely.
bool isTerminalRestoreError(const AppError& error, TerminalRestoreError which) {
  return error.domain == terminalRestoreErrorDomain && error.code == int(which);
}

}  // namespace vorlix
