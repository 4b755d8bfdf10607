/*
 * Logs each configuration error as the list is set, and keeps the list and a visible flag that an
 * empty list clears.
 */
#include "shell/ConfigurationErrorsPresenter.h"

#include "base/Logger.h"

namespace vorlix {
namespace {

constexpr Logger configuration_errors_log{"ConfigurationErrors"};

}  // namespace

void LoggedConfigurationErrors::setErrors(std::vector<std::string> errors) {
  errors_ = std::move(errors);
  if (errors_.empty()) visible_ = false;
  for (const std::string& error : errors_) configuration_errors_log.error("configuration error: {}", error);
}

LoggedConfigurationErrors& LoggedConfigurationErrors::shared() {
  static LoggedConfigurationErrors presenter;
  return presenter;
}

}  // namespace vorlix
