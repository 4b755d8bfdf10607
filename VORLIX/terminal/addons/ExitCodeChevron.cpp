/*
 * Picks sign, label and tone by whether the exit code is zero, positive or negative.
 */
#include "terminal/addons/ExitCodeChevron.h"

namespace vorlix {

ExitCodeChevron exitCodeChevron(int exitCode) {
  // Keeps the real number: -1 shows "?" but reads "Exit code -1".
  std::string accessibility = "Exit code " + std::to_string(exitCode);
  if (exitCode == 0) return {"\u203a", "0", std::move(accessibility), ExitCodeChevron::Tone::success};
  if (exitCode > 0) {
    return {"\u00bb", std::to_string(exitCode), std::move(accessibility), ExitCodeChevron::Tone::danger};
  }
  return {"</>", "?", std::move(accessibility), ExitCodeChevron::Tone::accent};
}

}  // namespace vorlix
