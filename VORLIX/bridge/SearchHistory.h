#pragma once

// The recent search texts a pane's find bar offers and records into. The
// store that keeps them registers itself here; until one does, the find bar
// works without recent searches and a searched needle is kept nowhere.
// Main thread.

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class SearchHistory {
 public:
  virtual ~SearchHistory() = default;

  // Most recent first.
  virtual std::vector<std::string> entries() const = 0;
  // A needle searched for.
  virtual void record(std::string_view needle) = 0;
  virtual void clear() = 0;

  // The registered store, or null while there is none.
  static SearchHistory* shared();
  // Null unregisters; the store must outlive its registration.
  static void install(SearchHistory* history);
};

}  // namespace vorlix
