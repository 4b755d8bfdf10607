#pragma once

// The one history of search queries, newest first, kept in the user
// defaults across launches and shared by every search field: a pane's find
// bar and the search over all tabs record into it and offer it back. Each
// change is written through at once. Main thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/SearchHistory.h"

namespace vorlix {

class Defaults;

class SearchHistoryStore final : public SearchHistory {
 public:
  static constexpr std::string_view defaultsKey = "vorlix.searchHistory.v1";
  static constexpr std::size_t capacity = 50;

  // Reads the list under `defaultsKey`; anything but an array of strings
  // reads as empty.
  explicit SearchHistoryStore(Defaults& defaults);

  // Over the standard defaults; made on first use.
  static SearchHistoryStore& shared();

  std::vector<std::string> entries() const override { return entries_; }
  // The query without its surrounding blanks goes first, its equals (by
  // exact text) leave, and the oldest past `capacity` are dropped; a blank
  // query changes and writes nothing.
  void record(std::string_view query) override;
  // Empties the list and removes the key.
  void clear() override;

 private:
  Defaults& defaults_;
  std::vector<std::string> entries_;
};

}  // namespace vorlix
