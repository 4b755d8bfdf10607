#include "bridge/TerminalRestoreError.h"

#include <string>

namespace vorlix {

AppError appError(TerminalRestoreError error) {
  return AppError{std::string(terminalRestoreErrorDomain), int(error), "The application is not ready to restore terminals.",
                  nullptr};
}

bool isTerminalRestoreError(const AppError& error, TerminalRestoreError which) {
  return error.domain == terminalRestoreErrorDomain && error.code == int(which);
}

}  // namespace vorlix
