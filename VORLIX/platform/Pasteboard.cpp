/*
 * Keeps one process-wide pointer to the installed pasteboards without owning them, so whoever
 * installs a pair must install null or another before destroying it.
 */
#include "platform/Pasteboard.h"

#include <cstdlib>

#include "base/Logger.h"

namespace vorlix {

namespace {

Pasteboards* installed_pasteboards = nullptr;

}  // namespace

Pasteboards& Pasteboards::shared() {
  if (installed_pasteboards == nullptr) {
    Logger{"Pasteboard"}.fault("no pasteboards are installed");
    std::abort();
  }
  return *installed_pasteboards;
}

Pasteboards* Pasteboards::installed() { return installed_pasteboards; }

void Pasteboards::install(Pasteboards* pasteboards) { installed_pasteboards = pasteboards; }

}  // namespace vorlix
