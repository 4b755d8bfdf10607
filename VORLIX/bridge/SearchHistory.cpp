/*
 * Keeps one unowned pointer for the process; installing another store replaces it without deleting
 * the old.
 */
#include "bridge/SearchHistory.h"

namespace vorlix {
namespace {

SearchHistory* installed_search_history = nullptr;

}  // namespace

SearchHistory* SearchHistory::shared() { return installed_search_history; }

void SearchHistory::install(SearchHistory* history) { installed_search_history = history; }

}  // namespace vorlix
