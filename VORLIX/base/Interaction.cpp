/*
 * Keeps one process-wide pointer to the installed Interaction and supplies the single-file
 * fallback for choosing several. install must come before the first shared, and the object
 * installed is not owned here, so it must outlive its use.
 */
#include "base/Interaction.h"

#include <atomic>
#include <cstdlib>
#include <utility>

#include "base/Logger.h"

namespace vorlix {

namespace {

std::atomic<Interaction*> installed_interaction{nullptr};

}  // namespace

Interaction& Interaction::shared() {
  Interaction* const interaction = installed_interaction.load(std::memory_order_acquire);
  if (interaction == nullptr) {
    Logger{"interaction"}.fault("no interaction is installed");
    std::abort();
  }
  return *interaction;
}

// A cancelled chooser becomes an empty vector, a chosen path a vector of one.
Task<std::vector<std::string>> Interaction::chooseFiles(ChooserOptions options) {
  const std::optional<std::string> chosen = co_await chooseFile(std::move(options));
  if (!chosen) co_return std::vector<std::string>();
  co_return std::vector<std::string>{*chosen};
}

void Interaction::install(Interaction& interaction) {
  installed_interaction.store(&interaction, std::memory_order_release);
}

}  // namespace vorlix
