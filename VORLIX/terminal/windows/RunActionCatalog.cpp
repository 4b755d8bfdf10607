/*
 * Keeps one process-wide pointer to the catalog in use, which shared() reads at each call and
 * install() overwrites without taking ownership.
 */
#include "terminal/windows/RunActionCatalog.h"

namespace vorlix {
namespace {

RunActionCatalog*& installedCatalog() {
  static RunActionCatalog* catalog = nullptr;
  return catalog;
}

}  // namespace

RunActionCatalog& RunActionCatalog::shared() {
  static RunActionCatalog standIn;
  RunActionCatalog* const catalog = installedCatalog();
  return catalog != nullptr ? *catalog : standIn;
}

void RunActionCatalog::install(RunActionCatalog* catalog) { installedCatalog() = catalog; }

}  // namespace vorlix
