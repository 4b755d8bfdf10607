#include "base/PresentationOptions.h"

#include <cstdlib>
#include <limits>

#include "base/Logger.h"

namespace vorlix {

namespace {

using enum PresentationOption;

// The combinations the platform accepts: a hide option overrides its
// auto-hide one, the menu bar hides only with the Dock, and the disable
// options need the Dock hidden in some way.
PresentationOptionSet cleaned(PresentationOptionSet options) {
  if (options.has(autoHideDock) && options.has(hideDock)) options.erase(autoHideDock);
  if (options.has(autoHideMenuBar) && options.has(hideMenuBar)) options.erase(autoHideMenuBar);
  if (options.has(hideMenuBar) && !options.has(hideDock)) options.erase(hideMenuBar);
  if (!options.has(autoHideDock) && !options.has(hideDock)) {
    for (const PresentationOption dependent :
         {disableProcessSwitching, disableForceQuit, disableSessionTermination, disableMenuBarTransparency}) {
      options.erase(dependent);
    }
  }
  return options;
}

}  // namespace

PresentationOptions& PresentationOptions::shared() {
  static PresentationOptions* const options = new PresentationOptions;
  return *options;
}

void PresentationOptions::acquire(PresentationOption option) {
  std::int64_t& count = holders_[option];
  if (count == std::numeric_limits<std::int64_t>::max()) {
    Logger{"PresentationOptions"}.fault("too many holders of option {}", static_cast<std::uint32_t>(option));
    std::abort();
  }
  ++count;
  apply();
}

void PresentationOptions::release(PresentationOption option) {
  const auto held = holders_.find(option);
  if (held == holders_.end()) return;
  if (--held->second > 0) return;
  holders_.erase(held);
  apply();
}

// The applied set follows from every option held, never from the order of
// the calls: an option held while the rules dropped it comes back once they
// allow it. No combination is ever refused here, so the cleaned set applies.
void PresentationOptions::apply() {
  PresentationOptionSet options;
  for (const auto& [option, count] : holders_) options.insert(option);
  applied_.set(cleaned(options));
}

}  // namespace vorlix
